#pragma once
#include <glm/glm.hpp>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/packages/CameraClearance.h"

namespace dp {

class Animator;
class CharacterCameraRig;

// The on-foot hero: a capsule (the CapsuleCollider and kinematic Rigidbody of its object, feet at the
// object's origin) that walks where it is told, turns to face its way, slides along walls, steps up kerbs
// and stays on the ground. Move input comes from the keys, the control overlay and the scenario runner, and
// is taken relative to the camera rig's view (to the world's axes without one). Hide it by deactivating its
// object; it may be re-parented meanwhile and carries on from wherever it is put.
class OnFootCharacter : public Component {
public:
    float walkSpeed = 2.2f; // metres per second
    float runSpeed = 5.0f;
    float runThreshold = 0.8f; // input strength above which it runs
    float turnSpeed = 540.0f;  // degrees per second
    float gravity = 20.0f;
    float stepHeight = 0.35f; // kerbs up to this high are walked over
    float groundSnap = 0.3f;  // keeps it on the ground going down slopes and steps
    Ref<CharacterCameraRig> cameraRig;
    Ref<Animator> animator;   // told "speed" and "grounded" when its controller has them
    bool isGrounded = false;  // set by the character
    glm::vec3 velocity{0.0f}; // of the last step, set by the character

    // x to the right, y forwards, each -1..1: from the overlay each frame.
    void SetMoveInput(const glm::vec2& move) { overlayMove = move; }
    // Held by the scenario runner until changed.
    void SetExternalMove(const glm::vec2& move) { externalMove = move; }
    glm::vec2 MoveInput() const;
    // The first enabled character, or null.
    static OnFootCharacter* Live();
    static void Describe(TypeInfo<OnFootCharacter>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

private:
    glm::vec2 overlayMove{0.0f}, externalMove{0.0f};
    float verticalSpeed = 0;
};

// A third-person view orbiting behind and above the character's shoulder, turned by the look input. Walls,
// buildings and trees between the two pull it in (never through them), and it eases back out when clear.
// Put it on the object that carries the character's Camera.
class CharacterCameraRig : public Component {
public:
    Ref<GameObject> target;
    float distance = 4.2f;
    float height = 1.75f;        // of the shoulder point looked past, above the target's feet
    float shoulderOffset = 0.5f; // of that point to the right of the hero
    float lookAhead = 3.0f;      // metres ahead of the shoulder point the view looks at
    float eyeRadius = 0.3f;      // kept clear round the eye; the camera's near plane fits inside it
    float easeOutSharpness = 3.0f;
    float comfortDistance = 2.0f; // nearer than this to a wall behind, the view swings round the hero
    float swingSharpness = 3.0f;
    float pitch = 16.0f; // degrees looking down
    float yaw = 0.0f;    // degrees, the view's heading
    float followSharpness = 12.0f;
    float lookSensitivity = 0.15f; // degrees per pixel of look drag
    float minPitch = -10.0f, maxPitch = 60.0f;

    void AddLook(float dxPixels, float dyPixels);
    // Turns the view to look the way the target faces.
    void SnapBehindTarget();
    static void Describe(TypeInfo<CharacterCameraRig>& t);

protected:
    void OnEnable() override { snap = true; }
    void OnLateUpdate() override;

private:
    bool snap = true;
    // The swing round the hero that finds a clear view, in degrees from `yaw`.
    float WantedSwing(const glm::vec3& head) const;
    float orbit = 0; // eased distance out from the shoulder point
    float swing = 0, swingTarget = 0;
    CameraClearance clearance;
};

class RectLayout;

// The character's on-screen controls: a joystick to walk and the free part of the screen (not the stick, not
// a button) to drag the view round; the mouse drags it the same way.
class CharacterControlOverlay : public Component {
public:
    Ref<OnFootCharacter> character; // the live character when unset
    Ref<CharacterCameraRig> cameraRig;
    Ref<RectLayout> joystick;
    Ref<RectLayout> joystickKnob;
    Ref<RectLayout> lookArea;

    glm::vec2 MoveInput() const { return move; }
    static void Describe(TypeInfo<CharacterControlOverlay>& t);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    OnFootCharacter* Character() const;
    static bool OnButton(const glm::vec2& point);
    glm::vec2 move{0.0f};
    int stickFinger = -2, lookFinger = -2;
    glm::vec2 lookLast{0.0f};
};

} // namespace dp
