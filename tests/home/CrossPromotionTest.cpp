/*
 * Runs the CPManager tile in a bare engine scene and compares the sprites, texts and opened
 * addresses it leaves behind. The fixture builds the tile inactive; each test fills cpApps first
 * and then activates it, which starts the cycle. Time moves by dptest::Frames, 60 to the second,
 * so one cycle of three seconds is 180 frames.
 */
#include <string>
#include <vector>
#include "home/CPManager.h"
#include "platform/EngineFixture.h"
#include "platform/engine/AppServices.h"
#include "platform/graphics/Animator.h"
#include "platform/ui/Widgets.h"

namespace dp::test {
namespace {

class CrossPromotion : public dptest::EngineTest {
protected:
    CPManager* cp = nullptr;
    Image* shown = nullptr;
    Image* next = nullptr;
    HeadlessAppServices* services = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        auto owned = std::make_unique<HeadlessAppServices>("/tmp");
        // The raw pointer is taken before the move gives up ownership; the tap test reads
        // openedURLs through it.
        services = owned.get();
        AppServices::Install(std::move(owned));
        Engine::Get().CreateScene("tile");
        shown = GameObject::Create("Picture")->AddComponent<Image>();
        next = GameObject::Create("Next")->AddComponent<Image>();
        GameObject* tile = GameObject::Create("Tile");
        // Switched off before the component is added, so the tile does not begin its cycle without
        // images and apps.
        tile->SetActive(false);
        cp = tile->AddComponent<CPManager>();
        cp->AdImg = Ref<Image>(shown);
        cp->NextImg = Ref<Image>(next);
    }
    void TearDown() override {
        // The engine is torn down first, while the services are still installed.
        EngineTest::TearDown();
        AppServices::Install(nullptr);
    }
};

TEST_F(CrossPromotion, TwoAppsTakeTurnsEachPreviewedBeforeItIsShown) {
    cp->cpApps = {{"Alpha", "example.a", "a", {1, 0, 0, 1}}, {"Beta", "example.b", "b", {0, 0, 1, 1}}};
    cp->gameObject()->SetActive(true);
    std::vector<std::string> seen;
    // Shown for 2 s, then 1 s of preview: sample in the middle of each stretch.
    for (int cycle = 0; cycle < 4; ++cycle) {
        // Samples fall at frames 60 and 150 of 180, that is at 1 and 2.5 seconds.
        dptest::Frames(60);
        seen.push_back(shown->sprite);
        dptest::Frames(90);
        seen.push_back(shown->sprite + ">" + next->sprite);
        dptest::Frames(30);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a>b", "b", "b>a", "a", "a>b", "b", "b>a"}));
}

TEST_F(CrossPromotion, OneAppIsShownAndPreviewedEveryCycleEvenWithTheGamePaused) {
    cp->cpApps = {{"Alpha", "example.a", "a", {1, 0, 0, 1}}};
    Time::timeScale = 0;
    cp->gameObject()->SetActive(true);
    for (int cycle = 0; cycle < 3; ++cycle) {
        dptest::Frames(60);
        EXPECT_EQ(shown->sprite, "a");
        dptest::Frames(90);
        EXPECT_EQ(next->sprite, "a");
        // One past the only entry, so the index has to be wrapped before it picks an app again.
        EXPECT_EQ(cp->currentIndex, 1);
        dptest::Frames(30);
    }
    // Three cycles of 180 frames are 9 seconds; 8.9 leaves room for rounding.
    EXPECT_GT(Time::realtimeSinceStartup, 8.9);
}

TEST_F(CrossPromotion, ATapDuringTheTransitionOpensTheAppStillShownAndTheTileResumesAfterIt) {
    cp->cpApps = {{"Alpha", "example.a", "a", {1, 0, 0, 1}}, {"Beta", "example.b", "b", {0, 0, 1, 1}}};
    Label* name = GameObject::Create("Name")->AddComponent<Label>();
    Image* plate = GameObject::Create("Plate")->AddComponent<Image>();
    // Only this test sets the name and its plate; in the others the tile must run with both
    // references empty.
    cp->NameText = Ref<Label>(name);
    cp->NameBG = Ref<Image>(plate);
    cp->gameObject()->SetActive(true);
    dptest::Frames(150); // in the transition towards Beta
    EXPECT_EQ(next->sprite, "b");
    cp->OpenAd();
    ASSERT_EQ(services->openedURLs.size(), 1u);
    EXPECT_EQ(services->openedURLs[0], "https://play.google.com/store/apps/details?id=example.a");
    EXPECT_EQ(name->text, "Alpha");
    EXPECT_EQ(plate->color, glm::vec4(1, 0, 0, 1));
    // Now 210 frames in, half a second into Beta's turn.
    dptest::Frames(60);
    EXPECT_EQ(name->text, "Beta");
    cp->gameObject()->SetActive(false);
    dptest::Frames(300);
    EXPECT_EQ(name->text, "Beta") << "a disabled tile stands still";
    // No frame runs before the next check, so activation itself must set the name. Beta was last,
    // so the turn wraps to Alpha.
    cp->gameObject()->SetActive(true);
    EXPECT_EQ(name->text, "Alpha") << "it resumes with the app after the one shown last";
}

} // namespace
} // namespace dp::test
