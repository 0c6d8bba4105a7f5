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
    static void Describe(TypeInfo<SplashManager>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine SplashRoutine();
    Routine NextSceneRoutine();
    Routine NoAdvertisementRoutine();
    // Home, once the app-open advertisement this splash waits for has closed.
    void OnAppOpenClosed();
    bool accepted = false;
    int appOpenClosedListener = 0;
};

} // namespace dp
