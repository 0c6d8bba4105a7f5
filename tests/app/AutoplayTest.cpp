// The headless demo plays a start through to home as a player would, the SDKs' overlays included.
#include <algorithm>
#include <csignal>
#include "app/Autoplay.h"
#include "core/Harness.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

TEST(Autoplay, ReachesHomePastTheConsentFormOrTheAppOpenAdvertisement) {
    struct Case {
        const char* region;
        const char* note;
        // The app-open advertisement can only be ready at the splash once the terms were accepted before.
        bool acceptedBefore;
    };
    for (Case c : {Case{"consent region required", "autoplay: accepting the consent form", false},
                   Case{"consent region not-required", "autoplay: closing the test advertisement", true}}) {
        TempFolder dir;
        Session::Options o;
        o.dataDir = dir.path;
        std::vector<std::string> notes;
        Session session(o, [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(session.Start(error)) << error;
        if (c.acceptedBefore) Prefs::SetInt("privacyAccepted", 1);
        ASSERT_TRUE(session.Execute(c.region, error)) << error;
        const volatile std::sig_atomic_t stop = 0;
        EXPECT_EQ(Autoplay(
                      session, [&](const std::string& n) { notes.push_back(n); }, stop)
                      .Play(),
                  0)
            << c.region;
        auto noted = [&](const std::string& n) {
            return std::find(notes.begin(), notes.end(), n) != notes.end();
        };
        EXPECT_TRUE(noted(c.note)) << c.region;
        EXPECT_TRUE(noted("autoplay: reached the home scene")) << c.region;
    }
}

} // namespace
} // namespace dp::test
