#pragma once
#include "core/Panel.h"

namespace dp {

// The shell's own screens: the splash, the loading panel and what every scene shows over its panels.
struct SplashSceneUi {
    Panel companyPanel;
    Panel splashPanel;
    Panel privacyPanel;
    Panel dummyLoadingPanel;
    void Describe(Fields& f);
};

struct LoadingUi {
    Panel loadingPanel;
    Ref<Label> loadingPanelLoadingPercent;
    Ref<Label> loadingPanelLoadingDetails;
    Ref<Image> fillImage;
    void Describe(Fields& f);
};

struct CommonForAllScenesUi {
    Panel internetReachabilityPanel;
    Panel feedbackPanel;
    Ref<Label> coinsText;
    Ref<Label> gemsText;
    Ref<TextInput> feedbackText;
    Ref<Button> feedbackPanelSubmitBtn;
    void Describe(Fields& f);
};

} // namespace dp
