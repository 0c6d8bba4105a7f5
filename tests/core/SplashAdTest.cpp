// The splash with an app-open advertisement from the test ad network: home loads when the player closes it,
// and still when it cannot be shown after all.
#include "core/Harness.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

struct SecondStartWithAnAd {
    TempFolder dir;
    Harness h{dir.path};
    SecondStartWithAnAd() {
        Prefs::SetInt("privacyAccepted", 1);
        h.Do("ads fill all on");
    }
};

TEST(SplashAd, ALoadedAppOpenAdShowsBehindTheDummyPanelAndHomeLoadsWhenItCloses) {
    SecondStartWithAnAd s;
    s.h.Do("run 2.1");
    EXPECT_EQ(s.h.Ask("print active Canvas/DummyLoadingPanel"), "true");
    EXPECT_FALSE(s.h.Logged("info: Showing app open ad."))
        << "the dummy loading panel stays for dummyLoadingTime";
    s.h.Do("run 1.6");
    EXPECT_TRUE(s.h.Logged("info: Showing app open ad."));
    s.h.Do("run 8");
    EXPECT_EQ(s.h.Ask("print scene"), "splash") << "home waits for the advertisement to close";
    s.h.Do("ads close");
    s.h.Do("run 6.5");
    EXPECT_EQ(s.h.Ask("print scene"), "home");
}

TEST(SplashAd, AnAppOpenAdThatCannotBeShownAfterAllStillLeadsHome) {
    struct Case {
        const char* why;
        const char* setup;
    };
    for (Case c : {Case{"it fails to open", "ads fail-show app-open on"},
                   Case{"it expired during the dummy panel", "clock 2031-01-01T10:00:00"}}) {
        SecondStartWithAnAd s;
        s.h.Do("run 2.5"); // loaded, the dummy panel up
        s.h.Do(c.setup);
        s.h.Do("run 1.2");
        EXPECT_EQ(s.h.Ask("print ads").rfind("app-open showing", 0), std::string::npos) << c.why;
        s.h.Do("run 6.5");
        EXPECT_EQ(s.h.Ask("print scene"), "home") << c.why;
        EXPECT_LE(s.h.CountLogged("info: Showing app open ad."), 1) << c.why;
    }
}

} // namespace
} // namespace dp::test
