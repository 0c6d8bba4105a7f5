// Runner prints for rides: where the route leads and an object's tag.
#include "app/RunnerArgs.h"
#include "app/RunnerTable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/Minimap.h"

namespace dp {

namespace {

// A scene with no route finder fails the line, while a finder without a destination point is a
// normal answer, so a scenario can check that the route was cleared.
bool PrintRoute(RunnerArgs& a) {
    MinimapRoute* route = Engine::Get().FindFirst<MinimapRoute>(true);
    if (!route) return a.Fail("no route finder in the loaded scenes");
    GameObject* point = route->destinationPoint.get();
    if (!point) {
        a.Answer("none");
        return true;
    }
    const glm::vec3 p = point->transform.position();
    a.Answer(FloatText(p.x) + " " + FloatText(p.y) + " " + FloatText(p.z));
    return true;
}

bool PrintTag(RunnerArgs& a) {
    GameObject* go = a.Object(0);
    // A handler that returns false owes the runner an error text, and this return adds none, so it
    // relies on a.Object to have set it.
    if (!go) return false;
    a.Answer(go->tag);
    return true;
}

// Nothing reads the flag: initialising it is what enters the commands. The table takes both words
// of `print tag` as the name, so PATH reaches the handler as argument 0.
[[maybe_unused]] const bool registered = RunnerTable::Add({
    {"print route", "",
     "`= X Y Z`: where the route finder's destination point is, or `= none` once the route is cleared",
     PrintRoute},
    {"print tag", "PATH", "the object's tag (`ParkingSpot`, `Destination`, `Player`, ...)", PrintTag},
});

} // namespace

} // namespace dp
