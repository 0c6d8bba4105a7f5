/*
 * Names the members of the splash, loading and common records so that the scene file can fill
 * them; SplashManager and LoadingManager reach the first two through UI to switch panels and move
 * the loading bar.
 */
#include "core/ShellUi.h"

namespace dp {

void SplashSceneUi::Describe(Fields& f) {
    f("companyPanel", companyPanel);
    f("splashPanel", splashPanel);
    f("privacyPanel", privacyPanel);
    f("dummyLoadingPanel", dummyLoadingPanel);
}

void LoadingUi::Describe(Fields& f) {
    f("loadingPanel", loadingPanel);
    f("loadingPanelLoadingPercent", loadingPanelLoadingPercent);
    f("loadingPanelLoadingDetails", loadingPanelLoadingDetails);
    f("fillImage", fillImage);
}

void CommonForAllScenesUi::Describe(Fields& f) {
    f("internetReachabilityPanel", internetReachabilityPanel);
    f("feedbackPanel", feedbackPanel);
    f("coinsText", coinsText);
    f("gemsText", gemsText);
    f("feedbackText", feedbackText);
    f("feedbackPanelSubmitBtn", feedbackPanelSubmitBtn);
}

} // namespace dp
