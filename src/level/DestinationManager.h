#pragma once
#include <cstdint>
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Reports when something tagged "Destination" enters its trigger volume, to every enabled destination
// manager through the shared callback list.
class DestinationManager : public Component {
public:
    static inline Event<glm::vec3> OnDestinationReached;
    std::vector<glm::vec3> destinations;
    int32_t currentDestinationIndex = 0;

    static void Describe(TypeInfo<DestinationManager>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void HandleDestinationReached(const glm::vec3& position);
    int handlerId = 0;
};

} // namespace dp
