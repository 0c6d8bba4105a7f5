#pragma once
#include <cstdint>
#include <string>
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class ClothingRenderer;
class GameObject;

// The scene's general relay: when an object with the given tag enters, stays in or leaves its volume (or
// touches its solid collider), it invokes the matching hook. A one-use relay then removes its own object.
// It also dresses the passenger figure standing at it in this run's outfit.
class TriggerManager : public Component {
public:
    int32_t delay = 0; // seconds before a one-use relay removes its object
    bool can_uselater = false;
    std::string tag = "Player";
    Hook<> onEnterEvent;
    Hook<> onStayEvent;
    Hook<> onExitEvent;
    Ref<ClothingRenderer> femaleBottomSkinnedMeshRenderer;
    Ref<ClothingRenderer> femaleTopSkinnedMeshRenderer;
    Ref<ClothingRenderer> maleBottomSkinnedMeshRenderer;
    Ref<ClothingRenderer> maleTopSkinnedMeshRenderer;
    bool hasEnter = false;
    bool hasStay = false;

    void Reset();
    static void Describe(TypeInfo<TriggerManager>& t);

protected:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnContactEnter(Collision& contact) override;
    void OnContactStay(Collision& contact) override;
    void OnContactExit(Collision& contact) override;

private:
    void Enter(const GameObject& other);
    void Stay(const GameObject& other);
    void Exit(const GameObject& other);
    void UsedUp();
};

} // namespace dp
