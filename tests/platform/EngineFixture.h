#pragma once
// Shared by the engine and UI tests: a fresh engine per test and a journal of what test components saw.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dptest {

// "who.what" lines noted by test components and systems, in call order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
inline void Note(const std::string& who, const std::string& what) {
    Calls().push_back(who + "." + what);
}
// Everything noted since the previous take.
inline std::vector<std::string> TakeCalls() {
    return std::exchange(Calls(), {});
}

inline std::string FixtureContent() {
    return std::string(DP_TEST_DIR) + "/fixtures/content";
}

inline void Frames(int n, double realDelta = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i)
        dp::Engine::Get().Frame(realDelta);
}

// Notes physics steps and render passes, to place them among the component calls.
struct JournalSystem : dp::EngineSystem {
    bool notePhysics = true;
    void PhysicsStep(float) override {
        if (notePhysics) Note("system", "physics");
    }
    void Render() override { Note("system", "render"); }
};

// Fresh engine, fixture content and a 1920x1080 screen; puts back whatever a test changed.
class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        savedRoot = dp::Engine::Get().ContentRoot();
        dp::Engine::Get().Reset();
        dp::Engine::Get().SetContentRoot(FixtureContent());
        dp::Input::SetScreenSize({1920.0f, 1080.0f});
        dp::Log::SetConsoleOutput(false); // tests read error lines through LogCapture
        Calls().clear();
    }
    void TearDown() override {
        dp::Engine::Get().Reset();
        for (dp::EngineSystem* s : systems)
            dp::Engine::Get().RemoveSystem(s);
        dp::Engine::Get().SetContentRoot(savedRoot);
        dp::Input::SetScreenSize({1920.0f, 1080.0f});
        dp::Time::fixedDeltaTime = 0.02f;
        dp::Time::maximumDeltaTime = 0.1f;
        dp::Log::SetConsoleOutput(true);
        Calls().clear();
    }
    void AddSystem(dp::EngineSystem* s) {
        systems.push_back(s);
        dp::Engine::Get().AddSystem(s);
    }
    static int CountOf(const std::vector<std::string>& calls, const std::string& line) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }
    // Both lines were noted, `first` earlier than `then`.
    static testing::AssertionResult Before(const std::vector<std::string>& calls, const std::string& first,
                                           const std::string& then) {
        auto a = std::find(calls.begin(), calls.end(), first);
        auto b = std::find(calls.begin(), calls.end(), then);
        if (a == calls.end()) return testing::AssertionFailure() << "no " << first;
        if (b == calls.end()) return testing::AssertionFailure() << "no " << then;
        if (a >= b) return testing::AssertionFailure() << first << " came after " << then;
        return testing::AssertionSuccess();
    }

private:
    std::string savedRoot;
    std::vector<dp::EngineSystem*> systems;
};

} // namespace dptest
