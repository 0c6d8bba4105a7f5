#pragma once
#include <cstdint>
#include <string>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dp {

class Fields;
class GameObject;

// What an object is besides its components: the members an object entry of a scene file sets, in the order
// they are written there. The scene loader reads it, the copier copies it and the runner's tree prints from
// it.
struct ObjectHeader {
    std::string name;
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // scene files give 3 angles in degrees
    glm::vec3 scale{1.0f};

    bool operator==(const ObjectHeader&) const = default;
    void Describe(Fields& f);

    // A live object's, its placement local to its parent.
    static ObjectHeader Of(const GameObject& go);
    // Gives `go` the tag, layer and placement: not the name, which an object is made with, nor the active
    // switch, which wakes the object and so is the caller's to set once the rest is in place.
    void Place(GameObject& go) const;
};

} // namespace dp
