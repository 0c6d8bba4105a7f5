#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// Smoke from a damaged car: a few grey puffs that rise from this object, grow and fade, one after another,
// and are left behind where they rose as the car drives on. `amount` (0..1) is how thick it is: how many
// puffs are out, how large and how dark. Drawn with plain see-through spheres; the puffs are made on first
// use.
class CarSmoke : public Component {
public:
    float amount = 1.0f;
    int puffs = 8;           // at the thickest
    float lifetime = 1.8f;   // seconds from a puff's start to its end
    float rise = 1.0f;       // metres per second upwards
    float startSize = 0.35f; // metres across
    float endSize = 1.4f;
    glm::vec4 color{0.4f, 0.4f, 0.42f, 0.5f};

    static void Describe(TypeInfo<CarSmoke>& t);

protected:
    void OnUpdate() override;

private:
    struct Puff {
        Ref<GameObject> object;
        glm::vec3 from{0.0f}; // where it left the car
        float age = 0;
    };
    std::vector<Puff> out;
    void Make();
};

} // namespace dp
