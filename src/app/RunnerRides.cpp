// Scenario prints for rides: where the route leads and an object's tag.
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/packages/Minimap.h"

namespace dp {

namespace {

std::string Vec3Text(const glm::vec3& v) {
    return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z);
}

bool PrintRoute(const std::vector<std::string>& w, const Session::Answerer& answer, std::string& error) {
    if (w.size() != 2) return error = "usage: print route", false;
    MinimapRoute* route = Engine::Get().FindFirst<MinimapRoute>(true);
    if (!route) return error = "no route finder in the loaded scenes", false;
    GameObject* point = route->destinationPoint.get();
    answer(point ? Vec3Text(point->transform.position()) : "none");
    return true;
}

bool PrintTag(const std::vector<std::string>& w, const Session::Answerer& answer, std::string& error) {
    if (w.size() != 3) return error = "usage: print tag PATH", false;
    GameObject* go = Engine::Get().FindPath(w[2]);
    if (!go) return error = "no object at " + QuotePath(w[2]), false;
    answer(go->tag);
    return true;
}

[[maybe_unused]] const bool registered = [] {
    Session::AddPrint("route",
                      [](Session&, const std::vector<std::string>& w, const Session::Answerer& answer,
                         std::string& error) { return PrintRoute(w, answer, error); });
    Session::AddPrint("tag", [](Session&, const std::vector<std::string>& w, const Session::Answerer& answer,
                                std::string& error) { return PrintTag(w, answer, error); });
    return true;
}();

} // namespace

} // namespace dp
