/*
 * Puts people on the pavement around a focus point and takes them away again once they are far off
 * and unseen. A try picks a random point in a ring; Spawn moves it onto the pavement, turns it
 * down if a car or another person is too near, and builds the person from the prefab. Counting,
 * thinning and the spacing check read Pedestrian's own list of enabled people, so no second list
 * has to be kept in step.
 */
#include "level/PedestrianSpawner.h"
#include <cmath>
#include "level/AmbientView.h"
#include "level/Pedestrian.h"
#include "level/TrafficCar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavMesh.h"
#include "platform/packages/CarController.h"

namespace dp {

namespace {
constexpr int kPavement = 1 << static_cast<int>(NavArea::Walkable);
constexpr int kTries = 4;
constexpr float kRoom = 3.0f; // metres from any car a new person keeps

// A part the prefab lacks, one with no ClothingRenderer or an empty colour list leaves the
// prefab's own colour.
void Dress(GameObject& person, const char* part, const std::vector<glm::vec4>& colours) {
    Transform* t = person.transform.Find(part);
    auto* cloth = t ? t->gameObject()->GetComponent<ClothingRenderer>() : nullptr;
    if (cloth && !colours.empty())
        cloth->material.color = colours[ambient::Range(0, static_cast<int>(colours.size()))];
}
} // namespace

int PedestrianSpawner::PeopleInView() const {
    return NearerThan(Pedestrian::All(), viewDistance);
}

void PedestrianSpawner::OnCreate() {
    instance = Ref<PedestrianSpawner>(this);
}

void PedestrianSpawner::OnDestroy() {
    if (instance.get() == this) instance = Ref<PedestrianSpawner>();
}

bool PedestrianSpawner::Ready() const {
    return NavMesh::IsBuilt();
}

// Distance alone removes nobody. With the defaults people are placed up to 60 m out but go only
// past 80 m, so a new one is not taken away at once.
int PedestrianSpawner::TakeAway(const glm::vec3& focus) {
    return Thin(Pedestrian::All(), focus, viewDistance, [&](const Pedestrian&, const glm::vec3& at, float d) {
        return d > removeDistance && !ambient::InView(at, 1.0f, viewDistance);
    });
}

int PedestrianSpawner::Tries() const {
    return kTries;
}

bool PedestrianSpawner::TryPlace(const glm::vec3& focus) {
    const float a = ambient::Range(0.0f, 6.2831853f), r = ambient::Range(spawnDistanceMin, spawnDistanceMax);
    const glm::vec3 p = focus + glm::vec3(std::sin(a) * r, 0, std::cos(a) * r);
    return !ambient::InView(p, 1.0f, viewDistance) && Spawn(p) != nullptr;
}

GameObject* PedestrianSpawner::Spawn(const glm::vec3& at) {
    glm::vec3 onMesh;
    if (!ambient::OnPavement(at, 4.0f, onMesh)) return nullptr;
    auto nearCar = [&](const CarController& car) {
        return ambient::FlatDistance(car.transform().position(), onMesh) < kRoom;
    };
    if (const CarController* live = CarController::Live(); live && nearCar(*live)) return nullptr;
    for (const TrafficCar* t : TrafficCar::All())
        if (const CarController* car = t->Car(); car && nearCar(*car)) return nullptr;
    for (const Pedestrian* p : Pedestrian::All())
        if (ambient::FlatDistance(p->transform().position(), onMesh) < 1.0f) return nullptr;

    std::string error;
    GameObject* person = InstantiatePrefab(prefab, gameObject()->scene(), error);
    if (!person) {
        Log::Error("PedestrianSpawner: " + error);
        // The name is dropped after a failure, so the same prefab is not tried again until the
        // field is set anew.
        prefab.clear();
        return nullptr;
    }
    person->name = "Pedestrian" + std::to_string(++made);
    person->transform.SetPosition(onMesh);
    Dress(*person, "Top", tops);
    Dress(*person, "Bottom", bottoms);
    auto* agent = person->AddComponent<NavMeshAgent>();
    // Keeps to the pavement from the start; Pedestrian sets the mask again for each place it walks
    // to and widens it only for a crossing.
    agent->areaMask = kPavement;
    person->AddComponent<Pedestrian>();
    return person;
}

void PedestrianSpawner::Describe(TypeInfo<PedestrianSpawner>& t) {
    t.Field("peopleInView", &PedestrianSpawner::peopleInView);
    t.Field("viewDistance", &PedestrianSpawner::viewDistance);
    t.Field("spawnDistanceMin", &PedestrianSpawner::spawnDistanceMin);
    t.Field("spawnDistanceMax", &PedestrianSpawner::spawnDistanceMax);
    t.Field("removeDistance", &PedestrianSpawner::removeDistance);
    // checkInterval is inherited, so its address has the base class's member type; the cast makes
    // it a member of this class.
    t.Field("checkInterval", static_cast<float PedestrianSpawner::*>(&PedestrianSpawner::checkInterval));
    t.Field("prefab", &PedestrianSpawner::prefab);
    t.Field("tops", &PedestrianSpawner::tops);
    t.Field("bottoms", &PedestrianSpawner::bottoms);
    t.Method("Refresh", static_cast<void (PedestrianSpawner::*)()>(&PedestrianSpawner::Refresh));
}

DP_COMPONENT(PedestrianSpawner);

} // namespace dp
