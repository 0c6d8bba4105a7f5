#include <cmath>
#include <gtest/gtest.h>
#include "DrawnFixture.h"
#include "platform/engine/Engine.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/render/Window.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

using DrawnHud = DrawnGameTest;

// The car's on-screen controls on a phone's wide screen, steering wheel shown: every picture is found, and
// the wheel stands upright (its notch at the top).
TEST_F(DrawnHud, ThePhoneScreensCarControlsDrawTheirPicturesUpright) {
    ASSERT_NO_FATAL_FAILURE(Open(2340, 1080));
    ToGameplay();
    h->Do("call Players PlayerSwitchController GetIn_Car");
    VehicleSettings::Instance().useMobileController = true;
    VehicleSettings::Instance().mobileController = VehicleSettings::MobileController::SteeringWheel;
    h->Do("frames 3");
    SaveShot(window, "hud_phone_car");
    VehicleSettings::Instance().Reload();

    for (const std::string& line : h->lines)
        EXPECT_EQ(line.rfind("warning: No picture", 0), std::string::npos) << line;
    GameObject* wheel = Engine::Get().FindPath("ControlsCanvas/CarControls/WheelGroup/SteeringWheel");
    ASSERT_TRUE(wheel && wheel->activeInHierarchy());
    const Rect r = wheel->GetComponent<RectLayout>()->ScreenRect();
    const glm::vec2 c = r.center();
    const int rim = static_cast<int>(r.size.y * 0.435f);
    const glm::u8vec4 top = window.ReadPixel(int(c.x), int(c.y) + rim);
    // The rim a little to the side of the notch, over much the same background.
    const glm::u8vec4 beside =
        window.ReadPixel(int(c.x + rim * std::sin(0.35f)), int(c.y + rim * std::cos(0.35f)));
    EXPECT_LT(Brightness(top) + 45, Brightness(beside)) << "the darker notch is at the top of the rim";
}

} // namespace
} // namespace dp::test
