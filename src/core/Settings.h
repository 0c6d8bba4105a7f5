#pragma once
#include <vector>
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/Controls.h"

namespace dp {
struct GameData;

// The settings panel: volumes, the car's control method, render quality and vibration, and the advertising
// privacy options where consent applies. Every change takes effect at once and goes into the game record;
// each showing reloads the controls from the saved state.
class Settings : public Component {
public:
    VehicleSettings* rccSettings = nullptr; // the vehicle package's one settings asset, taken when created
    Ref<Slider> masterSlider;
    Ref<Slider> musicSlider;
    Ref<Slider> sfxSlider;
    Ref<Dropdown> rccControlTypeDropdown;
    Ref<Dropdown> renderQualityTypeDropdown;
    std::vector<Ref<GameObject>> toggleSwitchSprite; // 0 shown while vibration is off, 1 while it is on
    int32_t renderQualitySettingsIndex = 0;
    int32_t rccControlTypeIndex = 0;
    Ref<GameObject> privacyOptionsButton; // shown only where the player's advertising consent applies

    void SetDefaultSettings();
    void SetVolume();
    void SetControlType();
    void SetQualityType();
    void SetOnOff();
    void OpenPrivacyOptions();
    static void Describe(TypeInfo<Settings>& t);
    // The quality the player picked, applied as the record is loaded, before the panel is ever shown; until
    // they pick one, the window may lower the level while frames run slow.
    static void ApplySavedQuality(const GameData& data);

    // Control dropdown option to the vehicle package's mobile control mode: buttons, steering wheel, tilt.
    static constexpr VehicleSettings::MobileController controlModes[3] = {
        VehicleSettings::MobileController::TouchScreen, VehicleSettings::MobileController::SteeringWheel,
        VehicleSettings::MobileController::Gyro};

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ApplyControlMode(int32_t option);
    void ShowVibration(int32_t value);
    void ShowPrivacyOptionsEntry();
};

} // namespace dp
