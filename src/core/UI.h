#pragma once
#include "core/GameplaySceneUi.h"
#include "core/HomeSceneUi.h"
#include "core/ShellUi.h"

namespace dp {

// Each scene's panel registry: controllers reach every widget of their scene through it.
class UI : public Component {
public:
    // Held by value, so code can take a reference to a group without a null check; the checks are
    // needed for the references inside.
    SplashSceneUi splashUi;
    MainMenuSceneUi mainMenuUi;
    ItemSelectionUi itemSelectionUi;
    GameplaySceneUi gameplaySceneUi;
    LoadingUi loadingUi;
    CommonForAllScenesUi commonForAllScenesUi;
    IAPUi iapUi;
    TutotialUi tutotialUi;
    DailyRewardUi dailyRewardUi;
    DialogueUi dialogueUi;

    static void Describe(TypeInfo<UI>& t);
};

} // namespace dp
