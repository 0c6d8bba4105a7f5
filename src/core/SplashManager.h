#pragma once
#include "core/UI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflect.h"

namespace dp {

// The first scene's controller: company and splash screens, the privacy terms on the first run, then home.
class SplashManager : public Component {
public:
    static inline Ref<SplashManager> instance;
    Ref<UI> uiManager;
    int32_t comapanyScreenTime = 0;
    int32_t splashScreenTime = 0;
    float sceneLoadingDelay = 0;
    float dummyLoadingTime = 0;
    bool can_loadMainMenu = false;

    void AcceptPrivacy();
    void CloseApp();
    void OpenPrivacyPolicy();
    void OpenTermsOfUse();
    void OpenRateUs();
    void ShowLoadingPanel();
    // Whether the player has accepted the privacy terms, on this start or an earlier one.
    static bool IsPrivacyAccepted();
    static void Describe(TypeInfo<SplashManager>& t);

protected:
    void OnStart() override;

private:
    Routine SplashRoutine();
    Routine NextSceneRoutine();
    Routine NoAdvertisementRoutine();
    bool accepted = false;
};

} // namespace dp
