#pragma once
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

class Animator;
class MeshRenderer;

// Makes a figure built of parts walk and stand like a person, by how fast its object moves (whatever moves
// it: the character, a cutscene's track; riding in a car does not count): legs and arms swing in step, the
// body bobs, and standing still it breathes and sways a little. Limbs are pivot objects at the hip and
// shoulder with their mesh hanging below. The parts' placements in the file are the rest pose; every child of
// the object bobs with the body.
class WalkCycle : public Component {
public:
    Ref<GameObject> leftLeg, rightLeg, leftArm, rightArm;
    Ref<GameObject> chest; // breathes
    Ref<GameObject> head;  // sways
    // Limbs take the look of these (the clothes the game dresses), so trousers and sleeves match.
    Ref<MeshRenderer> legsLike, armsLike;
    Ref<Animator> animator;    // told "speed" when its controller has it
    float strideLength = 1.3f; // metres walked in one full step cycle (left and right foot)
    float legSwing = 28.0f;    // degrees either way at walking pace
    float armSwing = 22.0f;
    float bobHeight = 0.04f;  // metres, at walking pace
    float walkingPace = 2.2f; // metres per second the swings above are for
    float breathRate = 0.28f; // breaths per second standing still
    float speed = 0;          // metres per second, smoothed: set by the cycle
    float phase = 0;          // radians into the step cycle: set by the cycle

    static void Describe(TypeInfo<WalkCycle>& t);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    struct Rest {
        Ref<GameObject> part;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    };
    glm::vec3 Where() const;
    const Rest* RestOf(const GameObject* part) const;
    void TakeRestPose();
    static void Dress(const std::vector<Ref<MeshRenderer>>& limbs, const Ref<MeshRenderer>& like);
    std::vector<Rest> rest;
    std::vector<Ref<MeshRenderer>> legRenderers, armRenderers;
    glm::vec3 lastPosition{0.0f};
    bool placed = false;
    float clock = 0; // seconds standing and walking, for the breath
};

} // namespace dp
