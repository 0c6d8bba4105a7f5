#pragma once
// Plays the game headless as the scenario runner does, collecting every line it writes.
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <cmath>
#include <span>
#include <sstream>
#include <glm/glm.hpp>
#include "app/Session.h"
#include "platform/engine/Engine.h"
#include "platform/packages/VehicleSettings.h"

namespace dp::test {

// A fresh data folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dp-test-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// A table row of scenario text the runner refuses, and the error line it stops on.
struct Refused {
    const char* text;
    const char* error;
};

inline const char* kAccept = "click Canvas/PrivacyPanel/Window/AcceptButton";

// The test ad network fills nothing unless a test turns it on (`ads fill all on`), so that tests of other
// parts see the game's paths without advertisements.
class Harness {
public:
    explicit Harness(const std::string& dataDir, Session::Options o = {}) {
        o.dataDir = dataDir;
        session = std::make_unique<Session>(o, [this](const std::string& l) { lines.push_back(l); });
        std::string error;
        started = session->Start(error);
        startError = error;
        if (started) Do("ads fill all off");
    }
    // Runs one scenario line; fails the test on a bad line.
    void Do(const std::string& line) {
        std::string error;
        EXPECT_TRUE(session->Execute(line, error)) << line << ": " << error;
    }
    // Runs scenario text as the runner reads a file: its exit status, and in `error` the line it stopped on.
    int RunText(const std::string& text, std::string& error) {
        std::istringstream in(text);
        return session->RunScenario(in, [&](const std::string& e) { error = e; });
    }
    // Scenario text the runner refuses: it stops with exit status 2 on this error line.
    void ExpectRefused(const std::string& text, const std::string& error) {
        std::string got;
        EXPECT_EQ(RunText(text, got), 2) << text;
        EXPECT_EQ(got, error) << text;
    }
    // Every line that one runner line writes.
    std::vector<std::string> Output(const std::string& line) {
        const size_t before = lines.size();
        Do(line);
        return std::vector<std::string>(lines.begin() + before, lines.end());
    }
    // The answer of one print command.
    std::string Ask(const std::string& line) {
        for (const std::string& l : Output(line))
            if (l.rfind("= ", 0) == 0) return l.substr(2);
        ADD_FAILURE() << "no answer to " << line;
        return {};
    }
    // Plays a start through to the home screen: the splash, the privacy panel when it is up, the load.
    // Callers ASSERT on it, so a start that goes astray stops the test where it went wrong.
    bool ReachHome() {
        Do("run 2.1");
        if (Ask("print active Canvas/PrivacyPanel") == "true") Do(kAccept);
        Do("run 2");
        Do("ads close"); // an app-open advertisement at the splash, when the network fills one
        Do("run 7");
        const std::string scene = Ask("print scene");
        EXPECT_EQ(scene, "home");
        return scene == "home";
    }
    // HOW TO PLAY marked seen in the record, so that the first level starts at once (tests not about it).
    void SeenHowToPlay() { Do("set GameDataManager GameDataManager gameData.tutorialPassed 1"); }
    bool Logged(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int CountLogged(const std::string& line) const {
        int n = 0;
        for (auto& l : lines)
            n += l == line;
        return n;
    }
    std::vector<std::string> lines;
    std::unique_ptr<Session> session;
    bool started = false;
    std::string startError;
};

// The headless game with the gameplay city loaded straight away, for tests of what happens in it.
struct InCity {
    TempFolder dir;
    Harness h{dir.path};
    InCity() {
        EXPECT_TRUE(h.started) << h.startError;
        h.SeenHowToPlay();
        std::string error;
        EXPECT_TRUE(Engine::Get().LoadSceneNow("gameplay", &error)) << error;
        h.Do("frames 2");
    }
    GameObject* At(const std::string& path) {
        GameObject* go = Engine::Get().FindPath(path);
        EXPECT_TRUE(go) << path;
        return go;
    }
    // The three numbers of a `print position` or `print velocity` answer.
    glm::vec3 Vec(const std::string& line) {
        std::istringstream in(h.Ask(line));
        glm::vec3 v(NAN);
        in >> v.x >> v.y >> v.z;
        EXPECT_TRUE(in) << line;
        return v;
    }
};

// The vehicle settings asset lives for the process: each test starts from, and leaves, the asset's values.
struct FreshVehicleAsset {
    FreshVehicleAsset() { VehicleSettings::Instance().Reload(); }
    ~FreshVehicleAsset() { VehicleSettings::Instance().Reload(); }
};

// Each text, run on a fresh game of its own, is refused with its error line.
inline void ExpectEachRefused(std::span<const Refused> texts) {
    for (const Refused& r : texts) {
        TempFolder dir;
        Harness h(dir.path);
        h.ExpectRefused(r.text, r.error);
    }
}

// The state `print ads` gives for one advertisement format.
inline std::string AdState(Harness& h, const std::string& format) {
    for (const std::string& l : h.Output("print ads"))
        if (l.rfind("= " + format + " ", 0) == 0) return l.substr(format.size() + 3);
    ADD_FAILURE() << "no state for " << format;
    return {};
}

} // namespace dp::test
