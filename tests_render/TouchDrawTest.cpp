/*
 * Plays the game through simulated fingers and checks that they land on controls that are really
 * drawn and that those controls respond. The test opens a phone-sized window, taps the privacy
 * panel's accept button, loads the gameplay scene, then walks, drives with the arrows and drives
 * with the wheel. After each of these a helper compares the pixels under the held fingers with the
 * controls' canvas on and off. Fingers are lifted between stages, so a check meets only the
 * fingers of its own stage. The last part compares the wheel's picture while turned and after
 * release.
 */
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "app/BotTouch.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarControlOverlay.h"
#include "platform/packages/OnFootCharacter.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

using DrawnTouch = DrawnGameTest;

// Sums the differences of the three colour channels and leaves alpha out, giving 0 for equal
// colours and 765 for black against white. The bytes are promoted to int before the subtraction,
// so a darker first pixel does not wrap around.
int Distance(glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Each held finger's pixel as drawn with the controls up, then with the controls' canvas away: a finger on
// a control it does not see would land where nothing of the controls is drawn.
void ExpectEachFingerOnADrawnControl(Harness& h, Window& window, const BotTouch& touch, const char* controls,
                                     const char* what) {
    // An empty list would let the loops below pass without checking anything, hence the assertion
    // on it.
    const std::vector<glm::vec2> fingers = touch.Held();
    ASSERT_FALSE(fingers.empty()) << what;
    h.Do("frames 1");
    std::vector<glm::u8vec4> shown;
    for (glm::vec2 f : fingers)
        shown.push_back(window.ReadPixel(int(f.x), int(f.y)));
    GameObject* canvas = Engine::Get().FindPath(controls);
    ASSERT_TRUE(canvas);
    // Comes after the last assertion that can leave this function early, so the canvas is not left
    // switched off. The frame that follows is needed because the window still holds the picture
    // with the controls in it.
    canvas->SetActive(false);
    h.Do("frames 1");
    for (size_t i = 0; i < fingers.size(); ++i) {
        EXPECT_GT(Distance(shown[i], window.ReadPixel(int(fingers[i].x), int(fingers[i].y))), 40)
            << what << ": the finger at " << fingers[i].x << " " << fingers[i].y << " is on nothing drawn";
        // Both ends of the safe span are allowed: x may run from kSafeX up to kSafeX + kSafeWidth.
        EXPECT_GE(fingers[i].x, BotTouch::kSafeX) << what << ": in the cut-out";
        EXPECT_LE(fingers[i].x, BotTouch::kSafeX + BotTouch::kSafeWidth) << what;
    }
    // No frame is drawn after this, so the window keeps the picture without controls until the
    // caller runs one.
    canvas->SetActive(true);
}

// On the phone's screen with its cut-out, the bot's fingers hold the hero's stick, the pedals and each
// steering the settings offer a finger, where the controls are drawn, and the controls read them.
TEST_F(DrawnTouch, TheBotsFingersLandOnTheControlsAsTheyAreDrawn) {
    ASSERT_NO_FATAL_FAILURE(Open(BotTouch::kWidth, BotTouch::kHeight));
    BotTouch touch(*h->session, BotTouch::Steering::Arrows);
    std::string error;
    ASSERT_TRUE(touch.UsePhoneScreen(error)) << error;
    h->Do("run 2.1");
    GameObject* accept = Engine::Get().FindPath("Canvas/PrivacyPanel/Window/AcceptButton");
    ASSERT_TRUE(accept);
    ASSERT_TRUE(touch.Tap(accept->GetComponent<RectLayout>()->ScreenRect().center(), error)) << error;
    h->Do("run 7");
    ASSERT_TRUE(VehicleSettings::Instance().useMobileController)
        << "a finger's tap turns the on-screen controls on";
    h->SeenHowToPlay();
    h->Do("load gameplay");
    h->Do("run 7");

    ASSERT_TRUE(touch.Walk({0.0f, 1.0f}, error)) << error;
    h->Do("frames 2");
    const auto* hero = Engine::Get().FindFirst<CharacterControlOverlay>();
    ASSERT_TRUE(hero);
    EXPECT_GT(hero->MoveInput().y, 0.9f) << "the stick is held forward";
    SaveShot(window, "touch_stick");
    ExpectEachFingerOnADrawnControl(*h, window, touch, "ControlsCanvas/CharacterControls", "the stick");
    // The stick's finger is let go before the hero enters the car, because the next check goes
    // through whatever is still held.
    ASSERT_TRUE(touch.LiftAll(error)) << error;

    h->Do("call Players PlayerSwitchController GetIn_Car");
    h->Do("frames 2");
    ASSERT_TRUE(touch.Drive(1.0f, 1.0f, error)) << error;
    h->Do("frames 1");
    const auto* car = Engine::Get().FindFirst<CarControlOverlay>();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->Throttle(), 1.0f) << "the gas is held";
    EXPECT_EQ(car->Steer(), 1.0f) << "the right arrow is held";
    SaveShot(window, "touch_arrows");
    ExpectEachFingerOnADrawnControl(*h, window, touch, "ControlsCanvas/CarControls", "the arrows");
    ASSERT_TRUE(touch.LiftAll(error)) << error;
    h->Do("frames 2");

    VehicleSettings::Instance().mobileController = VehicleSettings::MobileController::SteeringWheel;
    // A second bot on the same session, made for the wheel; the first has already lifted its
    // fingers, so the two do not hold controls together.
    BotTouch wheel(*h->session, BotTouch::Steering::Wheel);
    h->Do("frames 2");
    // The drive is asked for again before each of 14 frames, and the angle is read only after the
    // last. Left is negative, so the angle must lie below minus nine tenths of the largest one.
    for (int i = 0; i < 14; ++i) {
        ASSERT_TRUE(wheel.Drive(-1.0f, -1.0f, error)) << error;
        h->Do("frames 1");
    }
    EXPECT_EQ(car->Throttle(), -1.0f) << "the brake is held";
    EXPECT_LT(car->WheelAngle(), -0.9f * VehicleSettings::Instance().steeringWheelMaxAngle)
        << "the wheel is turned to the left";
    SaveShot(window, "touch_wheel");
    ExpectEachFingerOnADrawnControl(*h, window, wheel, "ControlsCanvas/CarControls", "the wheel");
    // The wheel is drawn turned as far as it steers: let go, it turns back and its picture with it.
    const Rect hub = car->steeringWheel->ScreenRect();
    // Samples a 24 by 24 grid at the centres of its cells, 576 pixels in a fixed order, so that
    // two samplings can be compared index by index. The first column lies at 0.5/24 of the width,
    // just inside the edge.
    const auto wheelPixels = [&] {
        std::vector<glm::u8vec4> px;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                px.push_back(window.ReadPixel(int(hub.min.x + hub.size.x * (x + 0.5f) / 24),
                                              int(hub.min.y + hub.size.y * (y + 0.5f) / 24)));
        return px;
    };
    // Brings the controls back into the picture: the finger check above ended on a frame drawn
    // without their canvas.
    h->Do("frames 1");
    const auto turned = wheelPixels();
    ASSERT_TRUE(wheel.LiftAll(error)) << error;
    h->Do("run 1");
    EXPECT_EQ(car->WheelAngle(), 0.0f);
    const auto straight = wheelPixels();
    int differ = 0;
    for (size_t i = 0; i < turned.size(); ++i)
        differ += Distance(turned[i], straight[i]) > 40;
    // A tenth of 576 is 57 in whole numbers, so at least 58 samples must have changed visibly.
    EXPECT_GT(differ, int(turned.size()) / 10) << "the wheel's picture turns with it";
    SaveShot(window, "touch_wheel_straight");
    VehicleSettings::Instance().Reload();
}

} // namespace
} // namespace dp::test
