/*
 * Passes a trigger entry on as the position stored at currentDestinationIndex. The callback list
 * is static, so one manager's trigger runs the handler of each enabled manager.
 */
#include "level/DestinationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Serialize.h"
#include "platform/physics/Collider.h"

namespace dp {
namespace {

std::string VectorText(glm::vec3 v) {
    return FieldToText(FieldRef{&v, &TypeOf<glm::vec3>()});
}

} // namespace

void DestinationManager::OnEnable() {
    // The callback holds a bare this, so OnDisable must remove it by this id before the object
    // goes away.
    handlerId = OnDestinationReached.Add([this](glm::vec3 position) { HandleDestinationReached(position); });
}

void DestinationManager::OnDisable() {
    OnDestinationReached.Remove(handlerId);
    handlerId = 0;
}

void DestinationManager::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Destination")) return;
    // An empty list ends here too, as index 0 is already outside it.
    if (currentDestinationIndex < 0 || currentDestinationIndex >= static_cast<int32_t>(destinations.size())) {
        Log::Warning("Invalid destination index.");
        return;
    }
    // The listed position is reported, not where the collider is. The index is not advanced here.
    const glm::vec3 position = destinations[currentDestinationIndex];
    if (OnDestinationReached.Count() > 0) OnDestinationReached.Invoke(position);
    Log::Info("Destination reached via trigger: " + VectorText(position));
}

void DestinationManager::HandleDestinationReached(const glm::vec3& position) {
    Log::Info("Destination reached at: " + VectorText(position));
}

void DestinationManager::Describe(TypeInfo<DestinationManager>& t) {
    t.Field("destinations", &DestinationManager::destinations);
    t.Field("currentDestinationIndex", &DestinationManager::currentDestinationIndex);
}

DP_COMPONENT(DestinationManager);

} // namespace dp
