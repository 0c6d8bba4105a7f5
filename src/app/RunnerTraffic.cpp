// Runner commands for the ambient traffic and people: reading where they are, and placing a car by hand.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "level/Pedestrian.h"
#include "level/PedestrianSpawner.h"
#include "level/RoadGraph.h"
#include "level/TrafficCar.h"
#include "level/TrafficSpawner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/CarController.h"

namespace dp {

namespace {

// Gives the ground position, leaving out the height y; both list commands build their entries from
// it.
std::string Place(const GameObject& go) {
    const glm::vec3 p = go.transform.position();
    return go.name + " " + FloatText(p.x) + " " + FloatText(p.z);
}

bool PrintTraffic(RunnerArgs& a) {
    // The spawner may be null: the cars are still listed, with 0 as the number in view.
    const TrafficSpawner* spawner = TrafficSpawner::instance.get();
    std::string line =
        std::to_string(TrafficCar::All().size()) + " " + std::to_string(spawner ? spawner->CarsInView() : 0);
    for (const TrafficCar* car : TrafficCar::All()) {
        // A car without a controller is reported at speed 0, so each entry keeps the same number
        // of values.
        const CarController* c = car->Car();
        line += ", " + Place(*car->gameObject()) + " " + FloatText(c ? c->Speed() : 0.0f);
    }
    a.Answer(line);
    return true;
}

// Totals the steps aside over the people present now, so the count of anyone no longer in the list
// drops out of the sum. A separate pass is needed because the total stands ahead of the entries.
bool PrintPedestrians(RunnerArgs& a) {
    const PedestrianSpawner* spawner = PedestrianSpawner::instance.get();
    int aside = 0;
    for (const Pedestrian* p : Pedestrian::All())
        aside += p->StepsAside();
    std::string line = std::to_string(Pedestrian::All().size()) + " " +
                       std::to_string(spawner ? spawner->PeopleInView() : 0) + " " + std::to_string(aside);
    for (const Pedestrian* p : Pedestrian::All())
        line += ", " + Place(*p->gameObject());
    a.Answer(line);
    return true;
}

// Checks run from the scene to the lane to the distance, because the distance limit is the length
// of the lane found. Spawn has the last word on whether the spot is free.
bool PlaceCar(RunnerArgs& a) {
    TrafficSpawner* spawner = TrafficSpawner::instance.get();
    const RoadGraph* graph = RoadGraph::instance.get();
    if (!spawner || !graph) return a.Fail("no traffic here (the scene has no valid road graph and spawner)");
    int lane = -1;
    // The loop runs on after a match, so the last lane of that name is used; lane stays -1 when
    // none matches.
    for (int i = 0; i < graph->LaneCount(); ++i)
        if (graph->lanes[i].name == a[0]) lane = i;
    if (lane < 0) return a.Fail("the road graph has no lane " + a.Quoted(0));
    float at = 0;
    // Both ends are accepted: on a lane of 50 metres, 0 and 50 pass and 50.5 is refused.
    if (!a.Real(1, at, 0, graph->LaneLength(lane)))
        return a.Fail("traffic place wants metres along the lane, 0 to " +
                      FloatText(graph->LaneLength(lane)));
    const GameObject* car = spawner->Spawn(lane, at);
    if (!car) return a.Fail("the spot is taken: another car, the player or someone stands there");
    // The name comes from the spawned object, so a scenario can recognise the car among the
    // entries of the traffic list.
    a.Answer(car->name);
    return true;
}

// "traffic place" is a two-word name, which makes "traffic" a family of its own, separate from
// "print traffic".
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"print traffic", "",
     "the ambient cars as `= COUNT IN_VIEW, NAME X Z SPEED, ...` (IN_VIEW: within the spawner's view "
     "distance)",
     PrintTraffic},
    {"print pedestrians", "",
     "the people out walking as `= COUNT IN_VIEW STEPS_ASIDE, NAME X Z, ...` (STEPS_ASIDE: times any stepped "
     "out of a car's way)",
     PrintPedestrians},
    {"traffic place", "LANE METRES",
     "put an ambient car on a road-graph lane, METRES along it; answers its name", PlaceCar},
});

} // namespace

} // namespace dp
