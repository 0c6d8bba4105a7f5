/*
 * Swaps the prefab's car for the one selected in the garage as the object is created. The stored
 * index is checked against the car list and the player's record, the model is built and checked,
 * and only then are the old parts destroyed and the new ones moved under this object. The
 * controller, box collider and ride are fitted to the new parts before the handling is applied. If
 * the selected car's model fails, the first car of the list is tried.
 */
#include "actors/ChosenCar.h"
#include <algorithm>
#include "actors/VehiclePlayerManager.h"
#include "core/GameDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/physics/Collider.h"

namespace dp {

namespace {
// The wheel models a car prefab's body holds, in the car controller's order.
constexpr const char* kWheels[] = {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft",
                                   "Wheels/RearRight"};

// As the garage counts it: a free car, or one whose name the record's unlocked list holds.
bool Owned(const CarSettings& car) {
    if (car.itemPrice == 0) return true;
    // Without a record only the free cars count as owned.
    const GameData* data = GameDataManager::Record();
    return data && std::find(data->unlockedWeapons.begin(), data->unlockedWeapons.end(), car.itemName) !=
                       data->unlockedWeapons.end();
}

GameObject* Part(const GameObject& root, const char* path) {
    Transform* t = root.transform.Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

void ChosenCar::OnCreate() {
    // Set before the checks below, so the instance is there even when the car stays as the prefab
    // made it.
    instance = Ref<ChosenCar>(this);
    if (!GetComponent<CarController>()) {
        Log::Error("ChosenCar on '" + gameObject()->Path() + "' needs a CarController on the same object");
        return;
    }
    std::string error;
    const std::vector<CarSettings> cars = CarSettings::LoadAll(error);
    if (cars.empty()) {
        Log::Error(error + "; the car stays as its prefab made it");
        return;
    }
    const CarSettings& car = Choose(cars);
    // Choose returns a reference into `cars`, so comparing addresses tells whether the first car
    // is the one that has just failed; it is not tried twice.
    if (!Put(car) && &car != &cars.front()) Put(cars.front());
}

// The model goes first because it is the step that can fail: the handling and the name change only
// once it is in place. A car with no model named keeps the parts already there and is only tuned.
bool ChosenCar::Put(const CarSettings& car) {
    auto* controller = GetComponent<CarController>();
    if (!controller || (!car.model.empty() && !PutModel(car))) return false;
    controller->Tune(car);
    carName = car.itemName;
    return true;
}

// The result refers into `cars`, which must not be empty and must outlive it.
const CarSettings& ChosenCar::Choose(const std::vector<CarSettings>& cars) const {
    const CarSettings& fallback = cars.front();
    const int32_t index = Prefs::GetInt(selectionKey, 0);
    if (index < 0 || index >= static_cast<int32_t>(cars.size())) {
        Log::Warning("The garage's selected car " + std::to_string(index) +
                     " is not in the car list; driving the " + fallback.itemName);
        return fallback;
    }
    const CarSettings& car = cars[index];
    // The first car skips the ownership check, as it is also what an unowned choice falls back to.
    if (index == 0 || Owned(car)) return car;
    Log::Warning("The garage's selected car " + car.itemName + " is not owned; driving the " +
                 fallback.itemName);
    return fallback;
}

// Everything that can fail happens before the old parts are touched, so a return of false leaves
// the car whole.
bool ChosenCar::PutModel(const CarSettings& car) {
    std::string error;
    GameObject* model = InstantiatePrefab(car.model, gameObject()->scene(), error);
    if (!model) {
        Log::Error("ChosenCar: the " + car.itemName + "'s model: " + error);
        return false;
    }
    GameObject* body = Part(*model, "Body");
    std::vector<GameObject*> wheels;
    // Found wheels are added in the order of kWheels and missing ones are left out, so a short
    // list means one is lacking.
    for (const char* path : kWheels)
        if (GameObject* wheel = Part(*model, path)) wheels.push_back(wheel);
    if (!body || wheels.size() != std::size(kWheels)) {
        Log::Error("ChosenCar: the " + car.itemName + "'s model " + car.model +
                   " lacks its Body or one of its four Wheels");
        Engine::Get().DestroyImmediate(model);
        return false;
    }
    // Gone at once, before they wake with the car, so that the car never holds two bodies.
    for (Ref<GameObject>& part : modelParts)
        if (part) Engine::Get().DestroyImmediate(part.get());
    modelParts.clear();
    // Walks a copy of the child list, since SetParent takes each child out of the model's own
    // list.
    for (Transform* t : std::vector<Transform*>(model->transform.children())) {
        t->SetParent(&transform(), false);
        modelParts.emplace_back(t->gameObject());
    }
    // Only the emptied root goes. Its children must have moved by now or they would be destroyed
    // with it; `body` and `wheels` still point at live parts.
    Engine::Get().DestroyImmediate(model);
    FitToModel(*body, wheels);
    return true;
}

// The solid box, the wheels' places and the ride's body follow the new model.
void ChosenCar::FitToModel(GameObject& body, const std::vector<GameObject*>& wheels) {
    // Put has already checked that the controller is there.
    auto* controller = GetComponent<CarController>();
    controller->wheelModels.clear();
    for (size_t i = 0; i < wheels.size(); ++i) {
        controller->wheelModels.emplace_back(wheels[i]);
        // A wheel beyond the controller's list of positions still gets its model, but no place.
        if (i >= controller->wheelPositions.size()) continue;
        glm::vec3 at = wheels[i]->transform.localPosition;
        // Carries the wheel's position up through each parent into the car's own space, so the
        // parts must already hang under the car. A wheel at x 0.8 in an unturned, unscaled group
        // at x 0.1 comes out at 0.9.
        for (const Transform* p = wheels[i]->transform.parent(); p && p != &transform(); p = p->parent())
            at = p->localPosition + p->localRotation * (p->localScale * at);
        controller->wheelPositions[i].x = at.x; // the springs keep their height
        controller->wheelPositions[i].z = at.z;
    }
    if (auto* box = GetComponent<BoxCollider>()) {
        // The body is a direct child of the car, so its local position and scale are already in
        // the space the box uses.
        box->center = body.transform.localPosition;
        box->size = body.transform.localScale;
        // A collider reads its shape when enabled: once more, in case the physics has read it already.
        if (box->enabled()) {
            box->SetEnabled(false);
            box->SetEnabled(true);
        }
    }
    if (auto* ride = GetComponent<VehiclePlayerManager>()) ride->body = Ref<GameObject>(&body);
}

void ChosenCar::Describe(TypeInfo<ChosenCar>& t) {
    t.Field("selectionKey", &ChosenCar::selectionKey);
    t.Field("modelParts", &ChosenCar::modelParts);
    t.Field("carName", &ChosenCar::carName);
}

DP_COMPONENT(ChosenCar);

} // namespace dp
