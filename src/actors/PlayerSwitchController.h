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

    void GetIn_Car();
    void GetOut_Car();
    void SetRcc_Player(GameObject* _ref);
    void SwitchToVehicle();
    void SwitchToCharacter();
    void SwitchController();
    static void Describe(TypeInfo<PlayerSwitchController>& t);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

} // namespace dp
