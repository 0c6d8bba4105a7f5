#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Reflect.h"

namespace dp {

class CarCamera;
class CarController;
class MinimapRoute;
class MinimapView;

enum class PlayerState : int32_t { Character = 0, Vehicle = 1 };

struct PlayerProperties {
    Ref<GameObject> player;
    Ref<GameObject> playerCam;
    Ref<GameObject> playerUiCanvas;
    void Describe(Fields& f);
};

// Decides which body the player controls, the hero on foot or the car, and hands the cameras, the controls,
// the minimap and the route origin to it. While driving, the hidden hero rides along as a child of the car.
class PlayerSwitchController : public Component {
public:
    PlayerState currentPlayerState = PlayerState::Character;
    Ref<MinimapView> minimapRenderer_Rcc;
    Ref<MinimapView> MinimapRenderer_Invector;
    Ref<MinimapRoute> minimapRoutes;
    Ref<UI> uiManager;
    Ref<CarController> carController;
    Ref<CarCamera> carCamera;
    PlayerProperties vehiclePlayerProperties;
    Hook<> onCarEnterEvent;
    Hook<> onCarExitEvent;
    PlayerProperties characterPlayerProperties;
    bool is_carPosSetted = false;
    // Where the first entry puts the car, in its parent's space; scenes set it to a spot inside their map.
    glm::vec3 carEntryPosition{-268.19f, -15.9f, -66.47f};
    // How near the car's body the hero must be to get in, in metres; 0 leaves it to SetCarInReach alone.
    float getInReach = 3.0f;
    // The direction arrow, carried above whichever body is live.
    Ref<GameObject> guideArrow;
    float arrowScaleOnFoot = 0.5f;

    void GetIn_Car();
    void GetOut_Car();
    void SetRcc_Player(GameObject* _ref);
    void SwitchToVehicle();
    void SwitchToCharacter();
    void SwitchController();
    // For a trigger near the car: the hero is at its door (true) or has walked away (false).
    void SetCarInReach(bool inReach) { carInReach = inReach; }
    // The hero, on foot, can get in from where he is: the GET IN button shows and E works.
    bool IsCarInReach() const;
    // No switching now: a cutscene has the screen, or the car's ride cutscene is playing (the passenger is
    // getting in or out). GET IN and GET OUT cannot be pressed and E does nothing.
    bool IsSwitchHeld() const;
    static void Describe(TypeInfo<PlayerSwitchController>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowGetInButton();
    // E does what the button on screen would, and only when that button could be pressed.
    bool KeyMayUse(Button* button) const;
    // Where the hero may stand on getting out: on the ground beside the driver's door, else the other side,
    // else behind, with nothing in between. False when all three are blocked.
    bool FindExitSpot(const GameObject& car, const GameObject& hero, glm::vec3& spot) const;
    void CarryArrow(GameObject* body);
    // Tells the car whether its driver is aboard: its door is offered, and its ride started, only then.
    void TellCarDriverAboard(GameObject* car, bool aboard);
    void HoldSwitchButtons(bool held);
    bool carInReach = false;
    bool switchHeld = false;
};

} // namespace dp
