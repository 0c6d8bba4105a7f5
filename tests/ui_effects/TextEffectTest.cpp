/*
 * Drives typing and rolling text effects one fixed frame at a time and compares the label and the
 * completion count after each. Starting an effect already runs its first step, so frame counts
 * begin from there. Typing reveals a text character by character, while rolling shows random
 * characters from a pool until each position lands. One label and one effect serve a whole test,
 * and starting another effect on them replaces the one before.
 */
#include <set>
#include <string>
#include <string_view>
#include <gtest/gtest.h>
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Widgets.h"
#include "ui_effects/TextEffect.h"

namespace dp::test {
namespace {

// A label with a text effect in a fresh engine, stepped by hand in frames of 0.02 s of real time.
class TextEffects : public testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        // Rolling draws random characters; a fixed seed makes every run draw the same ones.
        Random::Seed(11);
        GameObject* go = GameObject::Create("Banner");
        label = go->AddComponent<Label>();
        label->text = "old";
        effect = go->AddComponent<TextEffect>();
        effect->OnEffectCompleted.AddListener([this] { ++completed; });
        // The component's first frame passes here and leaves the label at "old", so later frames
        // belong to the effect a test starts.
        Frame();
    }
    void TearDown() override { Engine::Get().Reset(); }
    static void Frame() { Engine::Get().Frame(0.02); }

    Label* label = nullptr;
    TextEffect* effect = nullptr;
    int completed = 0;
};

TEST_F(TextEffects, TypingAddsOneCharacterPerGatheredSpeedInRealTimeAndCompletesAStepLater) {
    Time::timeScale = 0; // typing runs on while game time stands still
    effect->speed = 0.05f;
    effect->StartTypingEffect("Hi");
    // The first step ran inside the start with this frame's 0.02 s; 0.05 s have gathered two frames on.
    EXPECT_EQ(label->text, "old") << "the label keeps its old text until the first character";
    // Gathered time goes 0.02, 0.04, 0.06, so "H" appears on the second frame. From zero again it
    // takes three frames; had the surplus 0.01 been kept, the second would have reached 0.05.
    Frame();
    EXPECT_EQ(label->text, "old");
    Frame();
    EXPECT_EQ(label->text, "H");
    Frame();
    Frame();
    EXPECT_EQ(label->text, "H") << "the surplus was dropped: 0.05 s gather again from zero";
    Frame();
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(completed, 0);
    Frame();
    EXPECT_EQ(completed, 1);
    // Further frames must not send the notice again.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(TextEffects, TypingTakesWholeCharactersAtMostOneAFrame) {
    // With no waiting time each step adds a character, the first inside the start itself. The
    // second and third take 2 and 3 bytes, so adding single bytes would show broken text.
    effect->speed = 0.0f;
    effect->StartTypingEffect("añ→");
    EXPECT_EQ(label->text, "a");
    Frame();
    EXPECT_EQ(label->text, "añ");
    Frame();
    EXPECT_EQ(label->text, "añ→");
}

TEST_F(TextEffects, EmptyTextsCompleteAtOnceWhenTypedAndAFrameLaterWhenRolled) {
    // There is no character to wait for, so the label is not touched.
    effect->StartTypingEffect("");
    EXPECT_EQ(completed, 1) << "sent before the start returned";
    EXPECT_EQ(label->text, "old");
    // Rolling writes the label at once, even with nothing, and sends its notice a frame later.
    effect->StartRollEffect("");
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(completed, 1);
    Frame();
    EXPECT_EQ(completed, 2);
}

TEST_F(TextEffects, RollingLandsEachPositionForGoodAndShowsTheTextAFrameAfterTheLastLands) {
    effect->StartRollEffect("Go!");
    std::string previous = label->text;
    int frames = 0;
    // The frame limit ends the loop if a position never lands; the assertion after it then fails.
    while (label->text != "Go!" && frames < 20000) {
        ASSERT_EQ(label->text.size(), 3u);
        Frame();
        ++frames;
        for (size_t i = 0; i < 3; ++i) {
            // `previous` is the text before this frame: a position that already matched must still
            // match now.
            if (previous[i] == "Go!"[i]) {
                EXPECT_EQ(label->text[i], previous[i]) << "a landed position stays";
            }
        }
        previous = label->text;
    }
    ASSERT_EQ(label->text, "Go!");
    EXPECT_EQ(completed, 0);
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(label->text, "Go!");
}

TEST_F(TextEffects, ACharacterOutsideThePoolNeverLandsUntilAnotherEffectTakesOver) {
    effect->StartRollEffect("é");
    // 3000 frames are 60 s of real time.
    for (int i = 0; i < 3000; ++i)
        Frame();
    EXPECT_EQ(completed, 0);
    // The target takes two bytes in UTF-8, so a length of one shows that a pool character is
    // displayed in its place.
    EXPECT_EQ(label->text.size(), 1u) << "it flickers through the pool";
    effect->speed = 0.0f;
    effect->StartTypingEffect("ok");
    // "o" came with the start, "k" comes in this frame and the notice in the next.
    Frame();
    Frame();
    EXPECT_EQ(label->text, "ok");
    EXPECT_EQ(completed, 1) << "the stopped rolling never sends its notice";
}

TEST_F(TextEffects, StartsWithItsTargetTextAndCallsEachAddedCallback) {
    GameObject* go = GameObject::Create("Panel");
    auto* panelLabel = go->AddComponent<Label>();
    auto* typed = go->AddComponent<TextEffect>();
    // The fields are set before the object's first frame, when the effect starts on its own with
    // them.
    typed->effectType = EffectType::Type;
    typed->speed = 0.0f;
    typed->targetText = "ab";
    int calls = 0;
    typed->OnEffectCompleted.AddListener([&] { ++calls; });
    typed->OnEffectCompleted.AddListener([&] { ++calls; }); // a second subscription is a second call
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(panelLabel->text, "ab");
    EXPECT_EQ(calls, 2);
}

TEST(TextEffectPool, HoldsNinetySixDistinctCharacters) {
    const std::u32string& pool = TextEffect::rollingChars;
    EXPECT_EQ(pool.size(), 96u);
    // A set drops duplicates, so an equal count means that none exist.
    EXPECT_EQ(std::set<char32_t>(pool.begin(), pool.end()).size(), 96u);
    // The sample includes quotes, a backslash and whitespace, which are easily lost in a literal;
    // failures print the code because some of these are invisible.
    for (char32_t c : std::u32string_view(U"Az09-_~\\\"'` \n\r\t"))
        EXPECT_NE(pool.find(c), std::u32string::npos) << int(c);
}

} // namespace
} // namespace dp::test
