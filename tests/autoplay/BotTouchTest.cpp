#include <gtest/gtest.h>
#include "app/BotTouch.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/packages/CarController.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

// A game on the phone's screen, past the terms by a finger's tap, in the taxi of level 0.
struct InTheTaxi {
    TempFolder dir;
    Harness game{dir.path};
    std::string error;

    CarController* Start(BotTouch& touch) {
        EXPECT_TRUE(touch.UsePhoneScreen(error)) << error;
        game.Do("run 2.1");
        GameObject* accept = Engine::Get().FindPath("Canvas/PrivacyPanel/Window/AcceptButton");
        if (!accept) return nullptr;
        EXPECT_TRUE(touch.Tap(accept->GetComponent<RectLayout>()->ScreenRect().center(), error)) << error;
        game.Do("run 7");
        game.SeenHowToPlay();
        game.Do("load gameplay");
        game.Do("run 7");
        game.Do("call Players PlayerSwitchController GetIn_Car");
        game.Do("frames 2");
        return CarController::Live();
    }
};

// What the car makes of the fingers, averaged once it has settled: on/off buttons pulsed, or the wheel
// dragged, must come out near the pedal and steer the bot wanted.
TEST(BotTouch, TheCarsControlsComeOutNearWhatTheFingersWereAskedFor) {
    const std::pair<float, float> wants[] = {{0.4f, 0.3f}, {1.0f, -0.6f}, {-0.5f, 0.8f}, {0.0f, 0.0f}};
    for (BotTouch::Steering steering : {BotTouch::Steering::Arrows, BotTouch::Steering::Wheel}) {
        InTheTaxi run;
        BotTouch touch(*run.game.session, steering);
        // As the settings' control dropdown sets it (the bot's own steps pick it there).
        VehicleSettings::Instance().mobileController = steering == BotTouch::Steering::Wheel
                                                           ? VehicleSettings::MobileController::SteeringWheel
                                                           : VehicleSettings::MobileController::TouchScreen;
        CarController* car = run.Start(touch);
        ASSERT_TRUE(car) << BotTouch::Name(steering);
        for (const auto& [throttle, steer] : wants) {
            float throttleSum = 0, steerSum = 0;
            constexpr int kSettle = 30, kFrames = 90;
            for (int i = 0; i < kSettle + kFrames; ++i) {
                ASSERT_TRUE(touch.Drive(throttle, steer, run.error)) << run.error;
                run.game.Do("frames 1");
                if (i >= kSettle) throttleSum += car->Throttle(), steerSum += car->Steer();
            }
            const std::string what = std::string(BotTouch::Name(steering)) + " asked for " +
                                     std::to_string(throttle) + " " + std::to_string(steer);
            EXPECT_NEAR(throttleSum / kFrames, throttle, 0.1f) << what;
            EXPECT_NEAR(steerSum / kFrames, steer, 0.1f) << what;
        }
        // At rest the pedals and arrows are let go; a hand stays on the wheel.
        EXPECT_EQ(touch.Held().size(), steering == BotTouch::Steering::Wheel ? 1u : 0u)
            << BotTouch::Name(steering);
    }
    VehicleSettings::Instance().Reload();
}

} // namespace
} // namespace dp::test
