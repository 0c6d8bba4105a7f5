#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

namespace physics {
struct Access;
struct BodyRec;
class Attachment;
} // namespace physics

// Makes its object a physics body moved by the world: its colliders (on the object and its children) give
// it its shape. The transform follows the body after each physics step; a transform moved from outside
// (a teleport) moves the body there on the next step. A kinematic body follows its transform instead and
// pushes the dynamic ones.
class Rigidbody : public Component {
public:
    enum class ForceMode : int32_t { Force, Acceleration, Impulse, VelocityChange };

    float mass = 1.0f; // kilograms
    // Slows the body each step by v /= 1 + linearDamping * dt: 5 brings a car to a near stop within about a
    // second, 0.01 barely slows it.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    // World velocities, written after each step; setting them changes the body's motion.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // radians per second

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    static void Describe(TypeInfo<Rigidbody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    physics::BodyRec* rec = nullptr;
    glm::vec3 pendingForce{0.0f};
    glm::vec3 pendingTorque{0.0f};
    std::vector<physics::Attachment*> attachments; // engine-side add-ons of the body (a vehicle)
    friend struct physics::Access;
};

} // namespace dp
