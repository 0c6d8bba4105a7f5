#include "core/LoadingManager.h"
#include <algorithm>
#include <cmath>
#include "core/AudioManager.h"
#include "core/InternetReachability.h"
#include "core/SplashManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp {

void LoadingManager::OnCreate() {
    instance = Ref<LoadingManager>(this);
}

void LoadingManager::LoadScene(const std::string& name) {
    if (AudioManager::instance) AudioManager::instance->PlayLoadingSound(true);
    if (SplashManager::instance) SplashManager::instance->ShowLoadingPanel();
    onShowLoadingPanel.Invoke();
    ++loads;
    StartRoutine(LoadingRoutine(name));
}

void LoadingManager::Load(const std::string& name) {
    if (instance)
        instance->LoadScene(name);
    else
        Log::Error("No scene loader to load '" + name + "'.");
}

// The bar runs on real time: a time scale left at 0 by a panel of the scene being left must not hold the
// player on the loading panel for ever.
Routine LoadingManager::LoadingRoutine(std::string name) {
    auto op = Engine::Get().LoadSceneAsync(name);
    if (op->isDone) co_return; // refused, another load is under way: its routine owns the loading panel
    op->allowSceneActivation = false;
    float shown = 0.0f;
    while (!op->isDone) {
        LoadingUi& ui = uiManager->loadingUi;
        const float target = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        const float step = fillSpeed * Time::unscaledDeltaTime;
        shown = shown < target ? std::min(shown + step, target) : std::max(shown - step, target);
        if (ui.fillImage) ui.fillImage->fillAmount = shown;
        if (ui.loadingPanelLoadingPercent)
            ui.loadingPanelLoadingPercent->text =
                "Loading assets | " + std::to_string(std::lround(shown * 100.0f)) + "%";
        if (op->progress >= 0.9f && shown >= 1.0f) break;
        co_await NextFrame();
    }
    co_await WaitRealSeconds(0.5);
    RunArrivingScene();
    op->allowSceneActivation = true;
    while (!op->isDone)
        co_await NextFrame();
    // Reached only if this loader survived the activation (the old scene is gone otherwise).
    co_await WaitRealSeconds(1);
    SetPanel(uiManager->loadingUi.loadingPanel, false);
}

// The scene arrives running, whatever the one left behind had paused, except while the device is offline:
// then the connection watcher holds game time until the connection returns.
void LoadingManager::RunArrivingScene() {
    if (InternetReachability::instance && InternetReachability::instance->checkedForInternet) return;
    Time::timeScale = 1;
}

void LoadingManager::Describe(TypeInfo<LoadingManager>& t) {
    t.Field("uiManager", &LoadingManager::uiManager);
    t.Method("LoadScene", &LoadingManager::LoadScene);
}

DP_COMPONENT(LoadingManager);

} // namespace dp
