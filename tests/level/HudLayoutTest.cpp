// The gameplay screen's controls at the sizes the game meets: no control covers another, none leaves the
// screen.
#include <algorithm>
#include <sstream>
#include "actors/PlayerSwitchController.h"
#include "core/Harness.h"
#include "core/LayoutCheck.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/packages/CarControlOverlay.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

void Add(std::vector<Shown>& out, const RectLayout* layout) {
    if (layout && layout->gameObject()->activeInHierarchy())
        out.push_back({layout->gameObject(), layout->ScreenRect()});
}

// What the player presses or must see to play: buttons, the overlays' touch controls and the minimap.
std::vector<Shown> Controls() {
    std::vector<Shown> out;
    Engine::Get().ForEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return;
        auto* layout = go.GetComponent<RectLayout>();
        if (go.GetComponent<Selectable>() || go.GetComponent<MinimapView>()) Add(out, layout);
    });
    for (auto* o : Engine::Get().FindAll<CarControlOverlay>())
        for (const Ref<RectLayout>* r : {&o->gasButton, &o->brakeButton, &o->leftButton, &o->rightButton,
                                         &o->handbrakeButton, &o->steeringWheel, &o->joystick})
            Add(out, r->get());
    for (auto* o : Engine::Get().FindAll<CharacterControlOverlay>())
        Add(out, o->joystick.get());
    return out;
}

// The boxes shown over play (timer, banner, instructions, tutorial): they catch presses and hold text, so
// they keep off the controls and off one another.
std::vector<Shown> Boxes() {
    std::vector<Shown> out;
    for (const char* box : {"Timer", "InstructionBanner", "InstructionPanel", "TutorialPanel"})
        if (GameObject* go = Engine::Get().FindPath(std::string("Canvas/GameplayPanels/") + box))
            Add(out, go->GetComponent<RectLayout>());
    return out;
}

void ExpectControlsApart(glm::vec2 screen, const std::string& view,
                         const std::vector<std::string>& expected) {
    std::vector<Shown> shown = Controls();
    for (const std::string& name : expected)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [&](const Shown& c) { return c.object->Path().ends_with(name); }))
            << view << ": " << name << " is not on screen";
    for (Shown& box : Boxes())
        shown.push_back(box);
    dp::test::ExpectApart(shown, screen, view);
}

// Everything that can be on screen at once during play, on foot and in the four driving control modes, at
// the screen sizes the game meets (changed while playing, as a resized window does).
void ExpectHudApart(Harness& h, const std::string& how) {
    VehicleSettings& settings = VehicleSettings::Instance();
    auto* sw = Engine::Get().FindPath("Players")->GetComponent<PlayerSwitchController>();
    for (const char* box :
         {"GameplayPanel", "Timer", "InstructionBanner", "InstructionPanel", "TutorialPanel"})
        h.Do(std::string("activate Canvas/GameplayPanels/") + box + " true");
    sw->SetCarInReach(true);
    h.Do("frames 1");
    ASSERT_TRUE(Engine::Get().FindPath("ControlsCanvas/CharacterControls/GetInCarButton")->activeSelf());

    const glm::vec2 screens[] = {{1280, 720}, {1920, 1080}, {2340, 1080}};
    for (glm::vec2 screen : screens) {
        Input::SetScreenSize(screen);
        h.Do("frames 1");
        const std::string size = how + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        ExpectControlsApart(
            screen, size + " on foot",
            {"PauseButton", "SkipButton", "CharacterControls/Minimap", "GetInCarButton", "Joystick"});
    }
    sw->GetIn_Car();
    settings.useMobileController = true;
    for (int mode = 0; mode < 4; ++mode) {
        settings.mobileController = static_cast<VehicleSettings::MobileController>(mode);
        h.Do("frames 1");
        for (glm::vec2 screen : screens) {
            Input::SetScreenSize(screen);
            h.Do("frames 1");
            const std::string size =
                how + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            ExpectControlsApart(
                screen, size + " driving, control mode " + std::to_string(mode),
                {"PauseButton", "SkipButton", "CarControls/Minimap", "GetOutCarButton", "Handbrake"});
        }
    }
    Input::SetScreenSize({1920, 1080});
}

TEST(HudLayout, NoControlCoversAnotherOnFootOrDrivingAtEveryScreenSize) {
    FreshVehicleAsset asset;
    InCity city;
    ExpectHudApart(city.h, "");
}

// Reached through the game, the banner controller has a banner view (filled or not), so the HUD's top is
// lowered by the padding: the minimap and what hangs below it go down with the pause and skip buttons.
TEST(HudLayout, BelowTheBannerPaddingNoControlCoversAnotherEither) {
    FreshVehicleAsset asset;
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.started) << h.startError;
    h.Do("screen 1280 720");
    ASSERT_TRUE(h.ReachHome());
    h.Do("load gameplay");
    h.Do("run 7");
    ASSERT_EQ(h.Ask("print scene"), "gameplay");
    h.Do("click Canvas/GameplayPanels/DialoguePanel/SkipButton"); // the level's opening words
    h.Do("run 1");
    auto* panels = Engine::Get().FindPath("Canvas/GameplayPanels")->GetComponent<RectLayout>();
    ASSERT_LT(panels->anchorMax.y, 1.0f) << "the padding is not applied";
    ExpectHudApart(h, "below the banner padding, ");
}

} // namespace
} // namespace dp::test
