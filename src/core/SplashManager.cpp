/*
 * Runs the start-up sequence from the company screen to the home scene. OnStart launches
 * SplashRoutine, which goes on to NextSceneRoutine if the privacy terms are already accepted, or
 * else leaves the privacy panel up until AcceptPrivacy starts it. NextSceneRoutine shows an
 * app-open advertisement if one is loaded, and otherwise goes straight to NoAdvertisementRoutine.
 * Home can be loaded from two places, the advertisement's closed handler and
 * NoAdvertisementRoutine: can_loadMainMenu opens the first, and the IsLoading check keeps the
 * second from repeating it.
 */
#include "core/SplashManager.h"
#include "ads/GoogleMobileAdsController.h"
#include "ads/PrivacyTerms.h"
#include "core/ApplicationManager.h"
#include "core/LoadingManager.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Prefs.h"

namespace dp {

void SplashManager::OnStart() {
    instance = Ref<SplashManager>(this);
    // The handler holds a Ref and tests it, and OnDestroy removes it by the id kept here, so that
    // a closing advertisement does not call into a splash that is gone.
    appOpenClosedListener = AppOpenAdController::onClosed.Add([self = Ref<SplashManager>(this)] {
        if (self) self->OnAppOpenClosed();
    });
    AppServices::Get().targetFrameRate = 60;
    Prefs::SetInt("ShowModeSelectionPanel", 0);
    StartRoutine(SplashRoutine());
}

void SplashManager::OnDestroy() {
    AppOpenAdController::onClosed.Remove(appOpenClosedListener);
}

// Only the splash of this start counts, and only once it has finished its own waiting.
void SplashManager::OnAppOpenClosed() {
    if (instance.get() == this && can_loadMainMenu) LoadingManager::Load("home");
}

Routine SplashManager::SplashRoutine() {
    SplashSceneUi& ui = uiManager->splashUi;
    ui.companyPanel->SetActive(true);
    co_await WaitSeconds(comapanyScreenTime);
    ui.companyPanel->SetActive(false);
    ui.splashPanel->SetActive(true);
    if (PrivacyTerms::Accepted()) {
        StartRoutine(NextSceneRoutine());
    } else {
        ui.splashPanel->SetActive(false);
        ui.privacyPanel->SetActive(true);
    }
}

void SplashManager::AcceptPrivacy() {
    // The panel stays up for half a second after a tap; a second tap must not start a second scene load.
    if (accepted) return;
    accepted = true;
    PrivacyTerms::Accept();
    // Starting values, written on acceptance: whatever these keys held before, totalCash included,
    // is replaced.
    Prefs::SetInt("vibration", 1);
    Prefs::SetInt("totalCash", 0);
    Prefs::SetFloat("soundVolume", 0.4f);
    Prefs::SetFloat("musicVolume", 0.5f);
    Prefs::SetFloat("sensitivity", 2.5f);
    if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->PrivacyAccepted();
    StartRoutine(NextSceneRoutine());
}

void SplashManager::CloseApp() {
    AppServices::Get().Quit();
}

void SplashManager::OpenPrivacyPolicy() {
    if (ApplicationManager::instance) ApplicationManager::instance->PrivacyPolicyURL();
}

void SplashManager::OpenTermsOfUse() {
    if (ApplicationManager::instance) ApplicationManager::instance->TermsOfUseURL();
}

void SplashManager::OpenRateUs() {
    if (ApplicationManager::instance) ApplicationManager::instance->RateUs();
}

Routine SplashManager::NextSceneRoutine() {
    GoogleMobileAdsController* ads = GoogleMobileAdsController::instance.get();
    // The order matters, as each test guards the next. If one fails, the splash goes on without
    // the dummyLoadingTime wait.
    if (ads && ads->appOpenAdController && ads->appOpenAdController->is_adLoaded) {
        SplashSceneUi& ui = uiManager->splashUi;
        ui.dummyLoadingPanel->SetActive(true);
        ui.companyPanel->SetActive(false);
        ui.splashPanel->SetActive(true);
        co_await WaitSeconds(dummyLoadingTime);
        // Looked up again after the wait, because the controller may have gone in the meantime and
        // the pointer taken earlier would then be stale.
        Ref<AppOpenAdController> ad = GoogleMobileAdsController::instance
                                          ? GoogleMobileAdsController::instance->appOpenAdController
                                          : Ref<AppOpenAdController>();
        if (GoogleMobileAdsController::instance) GoogleMobileAdsController::instance->ShowAppOpen();
        // From here on a closing advertisement loads home; OnAppOpenClosed ignores one that closes
        // before this line.
        can_loadMainMenu = true;
        // Its closed handler loads home. An advertisement that could not be shown after all, or failed to
        // open, never closes: then the splash goes on as if there had been none.
        co_await NextFrame();
        auto adClosed = WaitUntil([ad] { return !ad || !ad->isShowingAd; });
        co_await adClosed;
        // One more frame gives the closed handler time to start its load. The check below then
        // ends this routine, which would otherwise ask for home a second time.
        co_await NextFrame();
        if (LoadingManager::instance && LoadingManager::instance->IsLoading()) co_return;
    }
    co_await NoAdvertisementRoutine();
}

Routine SplashManager::NoAdvertisementRoutine() {
    can_loadMainMenu = true;
    co_await WaitSeconds(0.5);
    SplashSceneUi& ui = uiManager->splashUi;
    ui.companyPanel->SetActive(false);
    ui.splashPanel->SetActive(false);
    ui.privacyPanel->SetActive(false);
    LoadingManager::instance->LoadScene("home");
    Prefs::SetInt("ShowModeSelectionPanel", 0);
}

// LoadingManager::LoadScene calls this as a scene change starts. All four splash panels go down,
// whichever step was reached, and then the loading panel comes up; SetPanel skips those that are
// not wired.
void SplashManager::ShowLoadingPanel() {
    SplashSceneUi& ui = uiManager->splashUi;
    SetPanel(ui.companyPanel, false);
    SetPanel(ui.splashPanel, false);
    SetPanel(ui.privacyPanel, false);
    SetPanel(ui.dummyLoadingPanel, false);
    SetPanel(uiManager->loadingUi.loadingPanel, true);
}

void SplashManager::Describe(TypeInfo<SplashManager>& t) {
    t.Field("uiManager", &SplashManager::uiManager);
    t.Field("comapanyScreenTime", &SplashManager::comapanyScreenTime);
    t.Field("splashScreenTime", &SplashManager::splashScreenTime);
    t.Field("sceneLoadingDelay", &SplashManager::sceneLoadingDelay);
    t.Field("dummyLoadingTime", &SplashManager::dummyLoadingTime);
    t.Field("can_loadMainMenu", &SplashManager::can_loadMainMenu);
    t.Method("AcceptPrivacy", &SplashManager::AcceptPrivacy);
    t.Method("CloseApp", &SplashManager::CloseApp);
    t.Method("OpenPrivacyPolicy", &SplashManager::OpenPrivacyPolicy);
    t.Method("OpenTermsOfUse", &SplashManager::OpenTermsOfUse);
    t.Method("OpenRateUs", &SplashManager::OpenRateUs);
    t.Method("ShowLoadingPanel", &SplashManager::ShowLoadingPanel);
}

DP_COMPONENT(SplashManager);

} // namespace dp
