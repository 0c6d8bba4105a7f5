/*
 * Keeps the settings panel, the saved state and the running game in step. Each time the panel is
 * enabled, SetDefaultSettings fills the controls from the saved state and applies it. After that
 * the Set methods apply the player's changes: control type, quality and vibration go into
 * gameData, volumes into AudioManager. Render quality has one more state, not yet picked, in which
 * the level already in AppServices stands and the recorded one is ignored.
 */
#include "core/Settings.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/EventSystem.h"

namespace dp {

namespace {
// Control type and quality both have three options, 0 to 2; the limit also keeps an index inside
// controlModes.
bool IsOption(int32_t v) {
    return v >= 0 && v <= 2;
}

// Set once the player has picked a quality option. The record keeps only what the player picked or its
// starting value (the highest level): a lower level in a record from before this key is the player's too.
constexpr const char* kQualityChosenKey = "renderQualityChosen";
constexpr int32_t kHighestQuality = 2;

// With no key set, a recorded 1 counts as the player's pick but a recorded 2 does not, as 2 is
// also the starting value. Once the key is 1, a recorded 2 counts too.
bool QualityChosen(int32_t recorded) {
    return Prefs::GetInt(kQualityChosenKey, 0) == 1 || (IsOption(recorded) && recorded < kHighestQuality);
}

// The name is empty when nothing is selected; it then matches no control, and SetVolume and
// SetOnOff store no new value.
std::string SelectedName() {
    GameObject* go = EventSystem::Selected();
    return go ? go->name : std::string();
}
} // namespace

void Settings::OnCreate() {
    // The asset is the package's one instance for the game, not an object a scene file could point at.
    if (!rccSettings) rccSettings = &VehicleSettings::Instance();
}

void Settings::ApplySavedQuality(const GameData& data) {
    if (!QualityChosen(data.renderQualityIndex)) return;
    AppServices::Get().qualityLevel = data.renderQualityIndex;
    AppServices::Get().qualityChosen = true;
}

void Settings::OnEnable() {
    SetDefaultSettings();
}

// AudioManager and GameDataManager must exist before the panel is enabled, since both instances
// are dereferenced without a test.
void Settings::SetDefaultSettings() {
    AudioManager& audio = *AudioManager::instance;
    GameData& data = GameDataManager::instance->gameData;
    // Notifies like a player's change would; the bound SetVolume then re-applies the current volumes.
    masterSlider->SetValue(audio.masterVolume);
    musicSlider->SetValue(audio.musicVolume);
    sfxSlider->SetValue(audio.sfxVolume);
    // Until the player picks one, the quality shown is the one the window settled on for this screen.
    const bool chosen = QualityChosen(data.renderQualityIndex);
    AppServices::Get().qualityChosen = chosen;
    renderQualitySettingsIndex = chosen ? data.renderQualityIndex : AppServices::Get().qualityLevel;
    rccControlTypeIndex = data.rccControlIndex;
    rccControlTypeDropdown->SetValueWithoutNotify(rccControlTypeIndex);
    // Set without notifying: a notification bound to SetQualityType would record the window's own
    // level as the player's pick.
    renderQualityTypeDropdown->SetValueWithoutNotify(renderQualitySettingsIndex);
    if (IsOption(renderQualitySettingsIndex)) AppServices::Get().qualityLevel = renderQualitySettingsIndex;
    if (IsOption(rccControlTypeIndex)) ApplyControlMode(rccControlTypeIndex);
    if (data.vibration == 0 || data.vibration == 1) ShowVibration(data.vibration);
    ShowPrivacyOptionsEntry();
}

void Settings::SetVolume() {
    AudioManager& audio = *AudioManager::instance;
    const std::string selected = SelectedName();
    // One method serves three sliders, and the selected object's name decides which volume is
    // taken. Renaming a slider's object in the scene breaks that link.
    if (selected == "master")
        audio.masterVolume = masterSlider->value;
    else if (selected == "music")
        audio.musicVolume = musicSlider->value;
    else if (selected == "sfx")
        audio.sfxVolume = sfxSlider->value;
    audio.SetVolume();
}

void Settings::SetControlType() {
    rccControlTypeIndex = rccControlTypeDropdown->value;
    if (!IsOption(rccControlTypeIndex)) return;
    ApplyControlMode(rccControlTypeIndex);
    GameDataManager::instance->gameData.rccControlIndex = rccControlTypeIndex;
}

void Settings::SetQualityType() {
    renderQualitySettingsIndex = renderQualityTypeDropdown->value;
    if (!IsOption(renderQualitySettingsIndex)) return;
    AppServices::Get().qualityLevel = renderQualitySettingsIndex;
    AppServices::Get().qualityChosen = true;
    // Lets a pick of the highest level, 2, be told from the untouched starting value on a later
    // run.
    Prefs::SetInt(kQualityChosenKey, 1);
    GameDataManager::instance->gameData.renderQualityIndex = renderQualitySettingsIndex;
}

void Settings::SetOnOff() {
    if (SelectedName() != "vibration") return;
    int32_t& vibration = GameDataManager::instance->gameData.vibration;
    vibration = vibration == 0 ? 1 : 0;
    ShowVibration(vibration);
}

void Settings::OpenPrivacyOptions() {
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->OpenPrivacyOptions();
}

void Settings::ShowPrivacyOptionsEntry() {
    if (!privacyOptionsButton) return;
    GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get();
    // The entry is hidden as well when there is no advertising controller.
    privacyOptionsButton->SetActive(ads && ads->PrivacyOptionsRequired());
}

void Settings::ApplyControlMode(int32_t option) {
    // The option must be 0 to 2, as the index is not checked here; both callers test it with
    // IsOption first.
    rccSettings->mobileController = controlModes[option];
}

void Settings::ShowVibration(int32_t value) {
    // With value 1, entry 0 is hidden and entry 1 shown. Empty entries are skipped, and any beyond
    // the second are left alone.
    for (size_t i = 0; i < toggleSwitchSprite.size() && i < 2; ++i)
        if (toggleSwitchSprite[i]) toggleSwitchSprite[i]->SetActive(static_cast<int32_t>(i) == value);
}

// rccSettings is not listed, because OnCreate supplies it.
void Settings::Describe(TypeInfo<Settings>& t) {
    t.Field("masterSlider", &Settings::masterSlider);
    t.Field("musicSlider", &Settings::musicSlider);
    t.Field("sfxSlider", &Settings::sfxSlider);
    t.Field("rccControlTypeDropdown", &Settings::rccControlTypeDropdown);
    t.Field("renderQualityTypeDropdown", &Settings::renderQualityTypeDropdown);
    t.Field("toggleSwitchSprite", &Settings::toggleSwitchSprite);
    t.Field("renderQualitySettingsIndex", &Settings::renderQualitySettingsIndex);
    t.Field("rccControlTypeIndex", &Settings::rccControlTypeIndex);
    t.Field("privacyOptionsButton", &Settings::privacyOptionsButton);
    t.Method("SetDefaultSettings", &Settings::SetDefaultSettings);
    t.Method("SetVolume", &Settings::SetVolume);
    t.Method("SetControlType", &Settings::SetControlType);
    t.Method("SetQualityType", &Settings::SetQualityType);
    t.Method("SetOnOff", &Settings::SetOnOff);
    t.Method("OpenPrivacyOptions", &Settings::OpenPrivacyOptions);
}

DP_COMPONENT(Settings);

} // namespace dp
