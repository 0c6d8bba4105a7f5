#include <sstream>
#include "core/Harness.h"
#include "platform/engine/Engine.h"

namespace dp::test {
namespace {

// Runs a scenario text through the session; returns the exit status and the error line, if any.
int RunText(Harness& h, const std::string& text, std::string& err) {
    std::istringstream in(text);
    return h.session->RunScenario(in, [&](const std::string& e) { err = e; });
}

TEST(Runner, BadLinesStopWithTheirLineNumberAndReason) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames 1\nfly away\n", "scenario:2: unknown command 'fly'"},
        {"# comment\n\nrun soon\n", "scenario:3: 'soon' is not a number of seconds"},
        {"click Canvas/NoSuchButton\n", "scenario:1: no object at Canvas/NoSuchButton"},
        {"click Canvas/PrivacyPanel/Window/AcceptButton\n",
         "scenario:1: Canvas/PrivacyPanel/Window/AcceptButton is not active"},
        {"print field Managers SplashManager noSuchField\n",
         "scenario:1: no field 'noSuchField' on SplashManager"},
        {"print text \"Canvas/Privacy Panel\n", "scenario:1: unclosed double quote"},
        {"print file ../prefs.sqlite\n",
         "scenario:1: '../prefs.sqlite' is not a file name in the data folder"},
        {"call Managers SplashManager AcceptPrivacy now\n",
         "scenario:1: SplashManager.AcceptPrivacy takes no argument"},
        {"set Managers SplashManager comapanyScreenTime soon\n",
         "scenario:1: 'soon' is not a 32-bit integer"},
        {"clock 2026-02-30T10:00:00\n",
         "scenario:1: '2026-02-30T10:00:00' is not a date and time YYYY-MM-DDTHH:MM:SS"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Harness h(dir.path);
        std::string err;
        EXPECT_EQ(RunText(h, c.text, err), 2) << c.text;
        EXPECT_EQ(err, c.error);
    }
}

TEST(Runner, AnswersNameObjectsAsTheRunnerReadsThem) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    GameObject* odd = GameObject::Create("Spare Panel");
    odd->transform.SetParent(&Engine::Get().FindPath("Canvas")->transform, false);
    h.Do("set Managers UI splashUi.dummyLoadingPanel \"Canvas/Spare Panel\"");
    EXPECT_EQ(h.Ask("print field Managers UI splashUi.dummyLoadingPanel"), "\"Canvas/Spare Panel\"");
    EXPECT_EQ(h.Ask("print active \"Canvas/Spare Panel\""), "true");
    EXPECT_EQ(h.Ask("print field Managers UI splashUi.companyPanel"), "Canvas/CompanyPanel");
    EXPECT_EQ(h.Ask("print field Managers UI gameplaySceneUi.pausePanel"), "none");
    EXPECT_EQ(h.Ask("print tree Canvas/SplashPanel/Title"),
              "Canvas/SplashPanel/Title inactive RectLayout Label");
    EXPECT_EQ(h.Ask("print find SplashManager"), "Managers");
    EXPECT_EQ(h.Ask("print pref nothingHere"), "absent");
    EXPECT_EQ(h.Ask("print timescale"), "1");
}

TEST(Runner, ANonInteractableButtonSaysSoAndDoesNothing) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    h.Do("set Canvas/PrivacyPanel/Window/AcceptButton Button interactable false");
    EXPECT_EQ(h.Ask("click Canvas/PrivacyPanel/Window/AcceptButton"), "not interactable");
    EXPECT_EQ(h.Ask("print pref privacyAccepted"), "absent");
}

TEST(Runner, ATouchOnTheAcceptButtonPressesIt) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    // The accept button sits right of centre, below the text: (960 + 220, 540 - 290) on the 1920x1080 screen.
    h.Do("touch 1180 250");
    h.Do("frames 2");
    EXPECT_EQ(h.Ask("print pref privacyAccepted"), "1");
    h.Do("touch 10 10");
    h.Do("frames 2");
}

} // namespace
} // namespace dp::test
