/*
 * Fixture tests load the "ui" scene afresh and find its objects by path, while the slider,
 * dropdown and toggle tests build their own controls in code. Layout and raycasts are checked by
 * direct calls; taps are queued as input and take effect as frames run, the press in one and the
 * release in the next. The three built controls are driven through both a notifying and a silent
 * setter, with a listener recording what it hears. The key test at the end needs no scene and
 * steps the input frames itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Widgets.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::Frames;

namespace {

class UiModelTest : public dptest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // A failed load is fatal in set-up, so gtest skips the test body instead of running it
        // against an empty scene.
        ASSERT_TRUE(Engine::Get().LoadSceneNow("ui", &error)) << error;
        Frames(1);
    }
    static GameObject* Find(const std::string& path) { return Engine::Get().FindPath(path); }
    // Returns null for an unknown path as well as for an object without a layout, so a caller can
    // assert on it. Tap dereferences the result and needs a path that has one.
    static RectLayout* Layout(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<RectLayout>() : nullptr;
    }
    static Button* ButtonAt(const std::string& path) { return Find(path)->GetComponent<Button>(); }
    static void Tap(const std::string& path) {
        Input::QueueTap(Layout(path)->ScreenRect().center());
        Frames(2); // pressed in the first frame, released in the second
    }
    // Keeps the order of the hits, so one vector comparison checks both which objects were hit and
    // which lies on top.
    static std::vector<std::string> Names(const std::vector<PointerHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.gameObject->name);
        return out;
    }
};

// Compares the lower-left corner and the size, to a hundredth of a unit; `what` names the case in
// a failure message.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.min.x, x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, w, 0.01f) << what;
    EXPECT_NEAR(r.size.y, h, 0.01f) << what;
}

TEST_F(UiModelTest, RectsFollowAnchorsAndPivotAtEachScreenSize) {
    struct Case {
        const char* path;
        glm::vec2 screen;
        float x, y, w, h; // canvas units; the canvas matches the screen's height to its 1080 units
    };
    // TopRight shows the anchoring: 1610 + 300 = 1910 leaves 10 units to the right edge at 1920,
    // and 2090 + 300 = 2390 leaves the same 10 at 2400. Corner moves by 240, half of the 480 units
    // gained, because the panel it sits in follows the canvas's centre.
    const std::vector<Case> cases = {
        {"Canvas", {1920, 1080}, 0, 0, 1920, 1080},
        {"Canvas/Panel", {1920, 1080}, 660, 340, 800, 400},
        {"Canvas/Panel/Front", {1920, 1080}, 960, 500, 200, 80},
        {"Canvas/Panel/Corner", {1920, 1080}, 670, 680, 100, 50},
        {"Canvas/Panel/Back/Text", {1920, 1080}, 910, 490, 300, 100},
        {"Canvas/TopRight", {1920, 1080}, 1610, 990, 300, 80},
        {"Canvas/Stretch", {1920, 1080}, 20, 10, 1880, 1060},
        {"Canvas/BottomLeft", {1920, 1080}, 30, 40, 100, 50},
        // Same aspect, fewer pixels: the same canvas units, scaled down on screen.
        {"Canvas/Panel/Corner", {1280, 720}, 670, 680, 100, 50},
        {"Canvas/TopRight", {1280, 720}, 1610, 990, 300, 80},
        {"Canvas/Stretch", {1280, 720}, 20, 10, 1880, 1060},
        // A wider screen widens the canvas: right-anchored and stretched rects follow the right edge.
        {"Canvas", {2400, 1080}, 0, 0, 2400, 1080},
        {"Canvas/Panel/Corner", {2400, 1080}, 910, 680, 100, 50},
        {"Canvas/TopRight", {2400, 1080}, 2090, 990, 300, 80},
        {"Canvas/Stretch", {2400, 1080}, 20, 10, 2360, 1060},
        {"Canvas/BottomLeft", {2400, 1080}, 30, 40, 100, 50},
    };
    for (const Case& c : cases) {
        // No frame runs between this and the reads below, so scale and rectangles have to follow a
        // new screen size at once.
        Input::SetScreenSize(c.screen);
        const std::string what = std::string(c.path) + " at " + std::to_string(int(c.screen.x)) + "x" +
                                 std::to_string(int(c.screen.y));
        RectLayout* l = Layout(c.path);
        ASSERT_NE(l, nullptr) << what;
        // At 1280x720 the scale is 2/3, so TopRight's 1610 canvas units become about 1073.3 pixels
        // and its width of 300 becomes 200.
        const float scale = c.screen.y / 1080.0f;
        EXPECT_NEAR(l->RootCanvas()->ScaleFactor(), scale, 1e-6f) << what;
        ExpectRect(l->LocalRect(), c.x, c.y, c.w, c.h, what + " (canvas)");
        ExpectRect(l->ScreenRect(), c.x * scale, c.y * scale, c.w * scale, c.h * scale, what + " (screen)");
    }
}

TEST_F(UiModelTest, RaycastListsCatchingGraphicsTopmostFirst) {
    // Front, the label under Back and the panel share one centre, (1060, 540) in canvas units at
    // 1920x1080, so this point tests the whole stack.
    const glm::vec2 centre = Layout("Canvas/Panel/Front")->ScreenRect().center();
    // The label and the badge do not catch presses; later siblings draw over earlier ones.
    EXPECT_EQ(Names(EventSystem::RaycastAll(centre)), (std::vector<std::string>{"Front", "Back", "Panel"}));
    // A higher sorting order wins over load order.
    const glm::vec2 toast = Layout("Overlay/Toast")->ScreenRect().center();
    // The toast's centre also lies over the panel of the other canvas, which therefore follows it
    // in the list.
    EXPECT_EQ(Names(EventSystem::RaycastAll(toast)), (std::vector<std::string>{"Toast", "Panel"}));
    EXPECT_TRUE(EventSystem::RaycastAll({5, 5}).empty());

    // Switched-off objects and graphics drop out.
    Find("Canvas/Panel/Front")->SetActive(false);
    Find("Canvas/Panel/Back")->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Names(EventSystem::RaycastAll(centre)), (std::vector<std::string>{"Panel"}));
}

TEST_F(UiModelTest, TapClicksTheTopmostButtonAndSelectsIt) {
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        Input::SetScreenSize(screen);
        // The first round ends with Back selected, which would otherwise carry over into the
        // second.
        EventSystem::Select(nullptr);
        int front = 0, back = 0;
        ButtonAt("Canvas/Panel/Front")->onClick.AddListener([&] { ++front; });
        ButtonAt("Canvas/Panel/Back")->onClick.AddListener([&] { ++back; });
        // The listener wired in the scene hides the badge, so it has to be showing before each tap
        // for that to be noticed.
        Find("Canvas/Panel/Badge")->SetActive(true);

        Input::QueueTap(Layout("Canvas/Panel/Front")->ScreenRect().center());
        Frames(1);
        EXPECT_EQ(front, 0) << "a press alone is no click";
        // Selection happens on the press, one frame before the click that comes with the release.
        EXPECT_EQ(EventSystem::Selected(), Find("Canvas/Panel/Front"));
        Frames(1);
        EXPECT_EQ(front, 1) << screen.x;
        EXPECT_EQ(back, 0) << screen.x;
        EXPECT_FALSE(Find("Canvas/Panel/Badge")->activeSelf()) << "the scene-wired listener ran too";

        // Back still shows at its edge, beyond Front.
        const Rect r = Layout("Canvas/Panel/Back")->ScreenRect();
        Input::QueueTap({r.min.x + 5, r.center().y});
        Frames(2);
        EXPECT_EQ(back, 1) << screen.x;
        EXPECT_EQ(EventSystem::Selected(), Find("Canvas/Panel/Back"));
        // The listeners hold references to this round's counters and must go before those leave
        // scope. The scene-wired listener survives the removal: the second round still expects it
        // to hide the badge.
        ButtonAt("Canvas/Panel/Front")->onClick.RemoveAllListeners();
        ButtonAt("Canvas/Panel/Back")->onClick.RemoveAllListeners();
    }
}

TEST_F(UiModelTest, NonInteractableButtonIsNeitherClickedNorSelected) {
    int corner = 0;
    // The scene delivers this button switched to non-interactable, so the first tap needs no
    // preparation.
    Button* b = ButtonAt("Canvas/Panel/Corner");
    b->onClick.AddListener([&] { ++corner; });
    Tap("Canvas/Panel/Corner");
    EXPECT_EQ(corner, 0);
    EXPECT_EQ(EventSystem::Selected(), nullptr);
    // A direct press passes the same gate as a tap and reports the refusal by returning false.
    EXPECT_FALSE(b->Press());

    b->SetInteractable(true);
    Tap("Canvas/Panel/Corner");
    EXPECT_EQ(corner, 1);
    EXPECT_EQ(EventSystem::Selected(), b->gameObject());

    // A disabled control counts as not interactable either.
    b->SetEnabled(false);
    Tap("Canvas/Panel/Corner");
    EXPECT_EQ(corner, 1);
}

TEST_F(UiModelTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    GameObject* go = GameObject::Create("Volume");
    auto* s = go->AddComponent<Slider>();
    auto* fill = GameObject::Create("Fill")->AddComponent<RectLayout>();
    s->fillRect = Ref<RectLayout>(fill);
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // With a range of 0 to 10, the first 5 is heard and its repeat is not; 20 clamps to 10 and -3
    // to 0, both heard. Comparison comes after clamping, so a value that clamps to the current one
    // stays silent.
    s->SetValue(5);
    s->SetValue(5);
    s->SetValue(20);
    s->SetValue(-3);
    s->SetValue(std::nanf("")); // reads as the minimum, which it already is
    EXPECT_EQ(heard, (std::vector<float>{5, 10, 0}));
    EXPECT_EQ(s->value, 0.0f);

    // The silent setter clamps too, 99 to 10, and still moves the fill: (2.5 - 0) / (10 - 0) =
    // 0.25 becomes its right anchor.
    s->SetValueWithoutNotify(2.5f);
    s->SetValueWithoutNotify(99);
    EXPECT_EQ(s->value, 10.0f);
    s->SetValueWithoutNotify(2.5f);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);

    // Whole numbers round to the nearest on both paths: 3.6 is stored and heard as 4, 7.4 is
    // stored silently as 7.
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_EQ(heard.back(), 4.0f);
    s->SetValueWithoutNotify(7.4f);
    EXPECT_EQ(s->value, 7.0f);
}

TEST_F(UiModelTest, DropdownShowsItsChoiceAndNotifiesOnlyOnChange) {
    auto* caption = GameObject::Create("Caption")->AddComponent<Label>();
    auto* d = GameObject::Create("Quality")->AddComponent<Dropdown>();
    d->options = {"Low", "Mid", "High"};
    d->captionText = Ref<Label>(caption);
    std::vector<int32_t> heard;
    d->onValueChanged.AddListener([&](int32_t v) { heard.push_back(v); });
    // The options and the caption were assigned after the component was added; a frame lets it
    // show the option at its starting index 0.
    Frames(1);
    EXPECT_EQ(caption->text, "Low"); // shown from the start

    // Choosing a value also closes an open list.
    d->expanded = true;
    d->SetValue(2);
    EXPECT_FALSE(d->expanded);
    d->SetValue(2);
    d->SetValue(9); // clamps to the last option, which it already is
    // Clamps to index 0, which differs from the current 2 and is therefore heard.
    d->SetValue(-1);
    EXPECT_EQ(heard, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(caption->text, "Low");

    d->SetValueWithoutNotify(1);
    EXPECT_EQ(d->value, 1);
    EXPECT_EQ(caption->text, "Mid");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiModelTest, ToggleFlipsAndShowsItsMark) {
    auto* mark = GameObject::Create("Check")->AddComponent<Image>();
    auto* t = GameObject::Create("Sound")->AddComponent<Toggle>();
    t->graphic = Ref<Graphic>(mark);
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool v) { heard.push_back(v); });

    // A new toggle starts on, so this is no change and nothing is recorded.
    t->SetIsOn(true); // already on
    EXPECT_TRUE(t->Press());
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled());
    // The mark follows the state even when listeners are not told.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark->enabled());
    // A refused press leaves the state alone, so the one entry heard is the false from the first
    // press.
    t->SetInteractable(false);
    EXPECT_FALSE(t->Press());
    EXPECT_TRUE(t->isOn);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(UiModelTest, PlainTextDropsOnlyTheKnownTags) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // A known tag goes even when it is never closed, but it must be complete: "<b" lacks its
    // bracket, "<size>" lacks its value, and "<colorful>" merely begins like a known name. Those
    // stay as typed.
    for (Case c :
         {Case{"<b>Play</b>", "Play"}, Case{"<color=#ff0000>Red</color> and <i>it</i>", "Red and it"},
          Case{"<size=40>Big</size> <b><i>both</i></b>", "Big both"}, Case{"2 < 3 > 1", "2 < 3 > 1"},
          Case{"a <u>tag</u> we do not draw", "a <u>tag</u> we do not draw"}, Case{"<b>unclosed", "unclosed"},
          Case{"trailing <", "trailing <"}, Case{"<b", "<b"},
          Case{"up to <size> MB, <colorful>", "up to <size> MB, <colorful>"}, Case{"", ""}}) {
        Label l;
        l.text = c.text;
        EXPECT_EQ(l.PlainText(), c.plain) << c.text;
    }
    // With rich text off, nothing is treated as a tag.
    Label raw;
    raw.richText = false;
    raw.text = "<b>as typed</b>";
    EXPECT_EQ(raw.PlainText(), "<b>as typed</b>");
}

} // namespace

namespace dp {
namespace {

TEST(InputKeys, NamesAreCaseBlindAndATapLastsOneFrame) {
    // Input state is static and shared between tests, so it is cleared before and after.
    Input::Reset();
    Input::QueueKeyTap("E");
    // A queued tap is down in the first frame, up in the second and gone in the third; "E" and "e"
    // name the same key throughout.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::GetKey("E"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey("e"));
    EXPECT_TRUE(Input::GetKeyUp("E"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp("e"));
    Input::Reset();
}

} // namespace
} // namespace dp
