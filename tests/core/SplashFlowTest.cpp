/*
 * Plays a first start through text commands to a Harness, from the privacy panel over the loading
 * bar to the home scene, and checks the answers. Most cases begin with an empty TempFolder, wait
 * for the panel with ToPrivacyPanel and only then send kAccept, which starts the load. Scene,
 * label and time scale are read through printed answers, while Prefs, Time and the managers'
 * static instances are read directly. The last two cases start the game on a BrokenContent copy
 * and look for the loader's message.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/Harness.h"
#include "core/LoadingManager.h"
#include "core/SplashManager.h"
#include "core/UI.h"
#include "platform/engine/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

// The number is read from just past the 17-character prefix, and atoi stops at the percent sign,
// so "Loading assets | 42%" gives 42.
int PercentShown(const std::string& label) {
    const std::string prefix = "Loading assets | ";
    EXPECT_EQ(label.rfind(prefix, 0), 0u) << label;
    EXPECT_EQ(label.back(), '%') << label;
    return std::atoi(label.c_str() + prefix.size());
}

// Reaches the privacy panel of a first start.
void ToPrivacyPanel(Harness& h) {
    // The splash scene sets comapanyScreenTime to 2, so 2.1 seconds gets just past it. A failed
    // ASSERT here leaves only this helper; the calling test runs on.
    h.Do("run 2.1");
    ASSERT_EQ(h.Ask("print active Canvas/PrivacyPanel"), "true");
}

TEST(Splash, TheBarFillsAtItsSpeedAndHomeActivatesOnlyAfterItIsFull) {
    TempFolder dir;
    Harness h(dir.path);
    ToPrivacyPanel(h);
    h.Do(kAccept);
    h.Do("run 0.5");
    ASSERT_EQ(h.Ask("print active Canvas/LoadingPanel"), "true");
    // Taken half a second after the accept, so the 5.5 to 5.6 seconds checked below count from
    // here and not from the click.
    const double loadStarted = Time::time;
    int last = -1, frames = 0;
    // The scene is asked before the label in each pass, so the label is never read once home is
    // up. The frame cap ends the loop if home never comes; 5.5 seconds are about 330 frames at 60
    // a second.
    while (h.Ask("print scene") == "splash" && frames < 1000) {
        const int shown = PercentShown(h.Ask("print text Canvas/LoadingPanel/Percent"));
        // The starting -1 marks the first sample, and also lets it pass the check that the number
        // never falls.
        if (last < 0) {
            EXPECT_EQ(shown, 0) << "the first frame shows 0";
        }
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 100);
        last = shown;
        h.Do("frames 1");
        ++frames;
    }
    // This is the label of the last frame still in the splash scene, so 100 here means the bar
    // filled before the change and not with it.
    EXPECT_EQ(last, 100) << "the bar is full before the scene changes";
    EXPECT_EQ(h.Ask("print scene"), "home");
    EXPECT_GE(Time::time - loadStarted, 5.5);
    EXPECT_LT(Time::time - loadStarted, 5.6);
    EXPECT_FALSE(SplashManager::instance) << "the splash manager is gone with its scene";
    EXPECT_TRUE(LoadingManager::instance) << "the home scene's loader took over";
}

// The bar runs on real time, so a load begun with game time stopped still ends, and the next scene arrives
// running; only a lost connection goes on holding game time there.
TEST(Splash, TheBarFillsWhileGameTimeIsStoppedAndTheNextSceneArrivesRunning) {
    for (const bool offline : {false, true}) {
        TempFolder dir;
        Harness h(dir.path);
        ToPrivacyPanel(h);
        h.Do(kAccept);
        // The load must already be running when game time stops.
        h.Do("run 0.6");
        h.Do(offline ? "online off" : "timescale 0");
        h.Do("run 1.5");
        // The first sample waits 1.5 seconds so that, in the offline case, the connection watcher
        // has stopped game time by then.
        const std::string before = h.Ask("print text Canvas/LoadingPanel/Percent");
        h.Do("run 1");
        ASSERT_EQ(h.Ask("print timescale"), "0") << "the connection watcher looked again meanwhile";
        // Strictly greater: with the time scale at 0, only real time can have moved the bar
        // between the two samples.
        EXPECT_GT(PercentShown(h.Ask("print text Canvas/LoadingPanel/Percent")), PercentShown(before));
        h.Do("run 5");
        EXPECT_EQ(h.Ask("print scene"), "home") << offline;
        EXPECT_EQ(h.Ask("print timescale"), offline ? "0" : "1");
    }
}

TEST(Splash, AcceptingTwiceLoadsHomeOnce) {
    TempFolder dir;
    Harness h(dir.path);
    ToPrivacyPanel(h);
    h.Do(kAccept);
    h.Do(kAccept);
    h.Do("run 7");
    ASSERT_EQ(h.Ask("print scene"), "home");
    // The Ref tests false once its object is destroyed, so it tells this loader from one in a
    // reloaded home scene. The second wait is as long as the first, which gives a second load time
    // to finish.
    Ref<LoadingManager> homeLoader = LoadingManager::instance;
    h.Do("run 7");
    EXPECT_TRUE(homeLoader) << "no second activation replaced the home scene";
}

// The fallback -1 differs from each expected value, so a preference that was never written fails
// its check. The 900 put in beforehand shows that accepting resets the cash to 0.
TEST(Splash, AcceptWritesTheSixPreferencesEvenOverEarlierValues) {
    TempFolder dir;
    Harness h(dir.path);
    Prefs::SetInt("totalCash", 900);
    ToPrivacyPanel(h);
    h.Do(kAccept);
    EXPECT_EQ(Prefs::GetInt("privacyAccepted", -1), 1);
    EXPECT_EQ(Prefs::GetInt("vibration", -1), 1);
    EXPECT_EQ(Prefs::GetInt("totalCash", -1), 0);
    EXPECT_EQ(Prefs::GetFloat("soundVolume", -1), 0.4f);
    EXPECT_EQ(Prefs::GetFloat("musicVolume", -1), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("sensitivity", -1), 2.5f);
    EXPECT_EQ(AppServices::Get().targetFrameRate, 60);
}

TEST(Splash, EachScenesLoaderUsesItsOwnLoadingPanel) {
    TempFolder dir;
    Harness h(dir.path);
    ToPrivacyPanel(h);
    // Held across the scene change to show that the splash's UI is destroyed with its scene and
    // not carried into home.
    Ref<UI> splashUi = LoadingManager::instance->uiManager;
    ASSERT_TRUE(h.ReachHome());
    ASSERT_TRUE(LoadingManager::instance);
    Ref<UI> homeUi = LoadingManager::instance->uiManager;
    EXPECT_FALSE(splashUi);
    ASSERT_TRUE(homeUi);
    EXPECT_EQ(homeUi->loadingUi.loadingPanel->scene()->name, "home");
    h.Do("activate Canvas/LoadingPanel true"); // the home screen's own controller puts it up when it lands
    h.Do("load gameplay");
    h.Do("run 6");
    EXPECT_EQ(h.Ask("print scene"), "gameplay");
    EXPECT_EQ(LoadingManager::instance->uiManager->loadingUi.loadingPanel->scene()->name, "gameplay");
}

// A copy of the content with one scene file replaced, for malformed-file cases.
class BrokenContent {
public:
    // Replaces only the first occurrence of the text. If it is not found, the check reports that
    // and the scene file keeps its content.
    BrokenContent(const std::string& scene, const std::string& from, const std::string& to) {
        namespace fs = std::filesystem;
        fs::copy(DP_CONTENT_DIR, folder.path, fs::copy_options::recursive);
        const std::string file = folder.path + "/scenes/" + scene + ".json";
        std::stringstream ss;
        ss << std::ifstream(file).rdbuf();
        std::string text = ss.str();
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before a Harness opens it.
        std::ofstream(file) << text;
    }
    // The session reads from this folder, so the object must outlive the Harness; both tests
    // declare it first.
    TempFolder folder;
};

// Each case spoils one spot of the splash scene. The second shows that the field's odd spelling is
// part of the file format: "companyScreenTime" is refused as unknown.
TEST(Splash, AMalformedFirstSceneStopsWithAMessageNamingFileObjectAndField) {
    struct Case {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"\"comapanyScreenTime\": 2", "\"comapanyScreenTime\": \"two\"",
         "object 'Managers', component SplashManager, field 'comapanyScreenTime' must be a 32-bit integer"},
        {"\"comapanyScreenTime\": 2", "\"companyScreenTime\": 2",
         "field 'companyScreenTime' does not exist on SplashManager"},
        {"\"type\": \"SplashManager\"", "\"type\": \"SplashManagr\"",
         "object 'Managers': unknown component type 'SplashManagr'"},
        {"\"companyPanel\": \"Canvas/CompanyPanel\"", "\"companyPanel\": \"Canvas/NoSuchPanel\"",
         "field 'splashUi.companyPanel': reference to a missing object 'Canvas/NoSuchPanel'"},
        {"\"method\": \"AcceptPrivacy\"", "\"method\": \"AcceptPrivacyNow\"",
         "SplashManager has no bindable method AcceptPrivacyNow"},
        {"\"objects\": [", "\"objects\": [,", "splash.json: not valid JSON"},
    };
    // The expected text is a fragment, and the file name is checked apart from it, since most
    // fragments don't contain it.
    for (const Case& c : cases) {
        BrokenContent content("splash", c.from, c.to);
        TempFolder data;
        Session::Options o;
        o.contentDir = content.folder.path;
        Harness h(data.path, o);
        EXPECT_FALSE(h.started) << c.to;
        EXPECT_NE(h.startError.find(c.expected), std::string::npos) << h.startError;
        EXPECT_NE(h.startError.find("splash.json"), std::string::npos) << h.startError;
    }
}

TEST(Splash, AMalformedLaterSceneKeepsTheCurrentSceneAndSaysWhy) {
    // Keeps the type valid and adds a field the component lacks, so the splash still starts and
    // the error appears only when home is loaded.
    BrokenContent content("home", "\"type\": \"LoadingManager\"",
                          "\"type\": \"LoadingManager\", \"speed\": 3");
    TempFolder data;
    Session::Options o;
    o.contentDir = content.folder.path;
    Harness h(data.path, o);
    ASSERT_TRUE(h.started) << h.startError;
    ToPrivacyPanel(h);
    h.Do(kAccept);
    h.Do("run 8");
    EXPECT_EQ(h.Ask("print scene"), "splash");
    bool named = false;
    // The line must begin with "error: ", but the rest may stand anywhere in it, which leaves room
    // for a path before home.json.
    for (auto& l : h.lines)
        named |=
            l.find("error: ") == 0 &&
            l.find("home.json: object 'Managers', component LoadingManager, field 'speed' does not exist") !=
                std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
} // namespace dp::test
