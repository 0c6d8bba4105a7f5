// Panel slides: paced in real time, delayed in game time, one at a time.
#include "core/Harness.h"
#include "platform/engine/Time.h"
#include "ui_effects/UiAnimation.h"

namespace dp::test {
namespace {

// The folder is declared before the harness because members are built in that order and the
// harness needs its path. The completion listener captures `this`, so a Slide must stay where it
// was constructed.
struct Slide {
    TempFolder dir;
    Harness h{dir.path};
    GameObject* go = nullptr;
    UiAnimation* slide = nullptr;
    int completed = 0;
    // An element of `size` at rest at (50, 60) under a full-screen canvas, switched off until the test
    // enables it.
    Slide(glm::vec2 size, UiAnimation::SlideType side, UiAnimation::AnimationType type, float delay = 0) {
        GameObject* canvas = GameObject::Create("TestCanvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectLayout>();
        go = GameObject::Create("Panel");
        go->transform.SetParent(&canvas->transform, false);
        auto* layout = go->AddComponent<RectLayout>();
        layout->sizeDelta = size;
        layout->anchoredPosition = {50, 60};
        // Enabling is what starts a slide; staying off lets the fields below be set before the
        // component first reads them.
        go->SetActive(false);
        slide = go->AddComponent<UiAnimation>();
        slide->slideType = side;
        slide->animationType = type;
        slide->delay = delay;
        slide->onAnimationComplete.AddListener([this] { ++completed; });
    }
    glm::vec2 At() const { return go->GetComponent<RectLayout>()->anchoredPosition; }
};

TEST(Slide, ABottomPanelJumpsBelowOnEachEnableAndGlidesUpInTwoThirdsOfASecondOfRealTime) {
    Slide s({800, 400}, UiAnimation::SlideType::FromBottom, UiAnimation::AnimationType::In);
    for (int round = 0; round < 2; ++round) {
        s.h.Do("timescale 0"); // real time paces it
        s.go->SetActive(true);
        // The start lies the panel's height and 10 more below zero, -(400 + 10) = -410, while x
        // keeps its resting value.
        EXPECT_EQ(s.At(), glm::vec2(50, -410)) << round;
        // 0.6 s is short of two thirds of a second, so the panel is still on its way; the further
        // 0.1 s takes it past the end.
        s.h.Do("run 0.6");
        EXPECT_GT(s.At().y, -410);
        EXPECT_LT(s.At().y, 60);
        EXPECT_EQ(s.completed, round);
        s.h.Do("run 0.1");
        EXPECT_EQ(s.At(), glm::vec2(50, 60)) << round;
        EXPECT_EQ(s.completed, round + 1);
        // Switching off lets the next round enable it again, which has to restart the slide from
        // below.
        s.go->SetActive(false);
    }
}

TEST(Slide, ASideMenuSlidesOutToItsWidthAndEightyMore) {
    Slide s({300, 900}, UiAnimation::SlideType::FromLeft, UiAnimation::AnimationType::Out);
    s.go->SetActive(true);
    EXPECT_EQ(s.At(), glm::vec2(50, 60)) << "it starts from where it is";
    s.h.Do("run 0.7");
    // -(300 + 80) = -380; the height plays no part in a sideways slide.
    EXPECT_EQ(s.At(), glm::vec2(-380, 60));
    EXPECT_EQ(s.completed, 1);
    EXPECT_TRUE(s.go->activeSelf()) << "hiding it is left to the hook";
}

TEST(Slide, SlidingInHalfwayOutStopsTheOutSlideWithoutItsHook) {
    Slide s({800, 400}, UiAnimation::SlideType::FromTop, UiAnimation::AnimationType::Out);
    s.go->SetActive(true);
    s.h.Do("run 0.33");
    ASSERT_GT(s.At().y, 60);
    // Replaces the running out slide. Called with 3, the in slide is over within the 0.35 s below.
    s.slide->AnimateIn(3);
    EXPECT_EQ(s.At(), glm::vec2(50, 410)) << "from the off-screen start";
    s.h.Do("run 0.35");
    EXPECT_EQ(s.At(), glm::vec2(50, 60));
    EXPECT_EQ(s.completed, 1) << "only the in slide's";
}

TEST(Slide, ItsDelayIsGameTimeAndWaitsWhileTheGameIsPaused) {
    struct Case {
        float delay;
        bool movesWhilePaused;
    };
    for (Case c : {Case{1, false}, Case{0, true}}) {
        Slide s({800, 400}, UiAnimation::SlideType::FromRight, UiAnimation::AnimationType::In, c.delay);
        s.h.Do("timescale 0");
        s.go->SetActive(true);
        EXPECT_EQ(s.At(), glm::vec2(880, 60));
        // Three seconds of real time would cover both delay and slide, so a panel that has not
        // moved shows that its delay waits for game time.
        s.h.Do("run 3");
        EXPECT_EQ(s.At() == glm::vec2(50, 60), c.movesWhilePaused) << c.delay;
        s.h.Do("timescale 1");
        // 1 s of delay and about 0.67 s of slide fit into 1.7 s. The case without delay has
        // already finished, and its count must stay at 1.
        s.h.Do("run 1.7");
        EXPECT_EQ(s.At(), glm::vec2(50, 60)) << c.delay;
        EXPECT_EQ(s.completed, 1) << c.delay;
    }
}

} // namespace
} // namespace dp::test
