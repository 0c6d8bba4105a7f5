/*
 * Drives a turntable component with queued pointer input and checks the model's rotation, the
 * priorities of two cameras and the enter and exit hooks. The fixture builds the scene by hand and
 * leaves the component's object inactive, so each test sets its options first and then calls Start
 * to wake it. Pointer states are queued one at a time, with a frame run after each so that the
 * component sees it. The last test repeats the drag in the real home scene through the scenario
 * runner instead of the fixture.
 */
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include "home/HomeHarness.h"
#include "home/Swipe_AutoRotateManager.h"
#include "platform/EngineFixture.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/ui/Controls.h"

namespace dp::test {
namespace {

// A model, its turner with the declared values, two cameras, and a button in a corner of the screen.
class PreviewRotation : public dptest::EngineTest {
protected:
    GameObject* model = nullptr;
    Swipe_AutoRotateManager* swipe = nullptr;
    VirtualCamera *normal = nullptr, *zoomed = nullptr;
    int entered = 0, exited = 0;

    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().CreateScene("preview");
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::Create("Button");
        button->transform.SetParent(&canvas->transform, false);
        // The button must be on the layer the component takes for UI, as the test of a press on a
        // button depends on it.
        button->layer = Swipe_AutoRotateManager::kUiLayer;
        auto* layout = button->AddComponent<RectLayout>();
        // Both anchors and the pivot sit at the origin, so the button covers 0 to 200 pixels each
        // way. A press at (100, 100) hits it, while the drags at y = 540 miss it.
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->pivot = {0, 0};
        layout->sizeDelta = {200, 200};
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        model = GameObject::Create("Model");
        normal = GameObject::Create("Normal")->AddComponent<VirtualCamera>();
        zoomed = GameObject::Create("Zoomed")->AddComponent<VirtualCamera>();
        normal->priority = 1;
        zoomed->priority = 0;
        GameObject* host = GameObject::Create("Turner");
        // Kept inactive while the references and listeners are filled in, so that the component
        // does not wake half set up.
        host->SetActive(false);
        swipe = host->AddComponent<Swipe_AutoRotateManager>();
        swipe->target = Ref<GameObject>(model);
        swipe->normalViewCam = Ref<VirtualCamera>(normal);
        swipe->zoomedViewCam = Ref<VirtualCamera>(zoomed);
        swipe->onActionTrigger.AddListener([this] { ++entered; });
        swipe->onActionExit.AddListener([this] { ++exited; });
    }
    void Start() {
        swipe->gameObject()->SetActive(true);
        dptest::Frames(1);
    }
    // Pressed at x, moved in equal steps to x + dx over `steps` frames, released there.
    void Drag(float x, float dx, int steps, float y = 540) {
        // The press gets a frame of its own before any movement, so the whole of dx is counted as
        // dragging.
        Input::QueuePointer({x, y}, true);
        dptest::Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The product is taken in float before the division, so no step is cut to a whole
            // number and the last one lands on x + dx. Drag(1000, 100, 10) visits 1010, 1020 and
            // so on to 1100.
            Input::QueuePointer({x + dx * i / steps, y}, true);
            dptest::Frames(1);
        }
        // Released where the last step ended, so the release adds no movement.
        Input::QueuePointer({x + dx, y}, false);
        dptest::Frames(1);
    }
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        // The angle of the rotation that leads from a to b. It carries no direction, so tests that
        // care about the sign compare with an expected rotation instead.
        return glm::degrees(glm::angle(glm::inverse(a) * b));
    }
};

TEST_F(PreviewRotation, ADragTurnsTheModelAboutItsOwnAxisByThePixelsMoved) {
    // Tipping the model by 90 degrees sets its own y axis apart from the world's, so a turn about
    // the wrong one would show.
    model->transform.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    const glm::quat before = model->transform.rotation();
    Start();
    Drag(1000, 100, 10);
    // 100 pixels at 0.3 degrees each make 30 degrees. Multiplying on the right applies the turn in
    // the model's own frame.
    const glm::quat expected = before * glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(AngleBetween(model->transform.rotation(), expected), 0.0f, 0.01f);
    EXPECT_FALSE(swipe->isDragging);
    // Leftwards turns the other way.
    Drag(1000, -50, 5);
    EXPECT_NEAR(AngleBetween(model->transform.rotation(),
                             before * glm::angleAxis(glm::radians(15.0f), glm::vec3(0, 1, 0))),
                0.0f, 0.01f);
}

TEST_F(PreviewRotation, ADragSwitchesToTheZoomedCameraAndFiresEachHookOnce) {
    swipe->canChangeCam = true;
    swipe->canUseEvents = true;
    Start();
    Input::QueuePointer({900, 500}, true);
    // The pointer is held still for three frames: the press alone counts as a drag, and the hook
    // must not fire again on each frame.
    dptest::Frames(3);
    EXPECT_TRUE(swipe->isDragging);
    EXPECT_EQ(zoomed->priority, 1);
    EXPECT_EQ(normal->priority, 0);
    EXPECT_TRUE(zoomed->IsLive());
    EXPECT_EQ(entered, 1);
    Input::QueuePointer({950, 500}, false);
    dptest::Frames(1);
    EXPECT_EQ(normal->priority, 1);
    EXPECT_EQ(zoomed->priority, 0);
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(swipe->is_eventTiggered);
}

TEST_F(PreviewRotation, APressOnAButtonStartsNoDragButItsReleaseStillSetsTheNormalView) {
    swipe->canChangeCam = true;
    swipe->canUseEvents = true;
    swipe->autoRotate = true;
    Start();
    normal->priority = 5; // to see the release put it back
    const glm::quat before = model->transform.rotation();
    Input::QueuePointer({100, 100}, true);
    dptest::Frames(1);
    EXPECT_FALSE(swipe->isDragging);
    EXPECT_EQ(zoomed->priority, 0);
    EXPECT_NEAR(AngleBetween(model->transform.rotation(), before), 0.0f, 1e-4f) << "no automatic turn either";
    // The held pointer leaves the button for free screen. A drag is decided where the press began,
    // so this must not start one.
    Input::QueuePointer({400, 100}, true);
    dptest::Frames(1);
    Input::QueuePointer({400, 100}, false);
    dptest::Frames(1);
    EXPECT_EQ(normal->priority, 1);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(exited, 0);
}

TEST_F(PreviewRotation, TheModelTurnsByItselfInScaledTimeAndRestsWhenDisabled) {
    swipe->autoRotate = true;
    swipe->defaulRrotationAxis = {0.0f, 1.5708f, 0.0f};
    Start();
    const glm::quat before = model->transform.rotation();
    // 600 frames of a sixtieth of a second are 10 seconds, and 10 times 0.7 degrees gives the 7
    // expected below.
    dptest::Frames(600);
    EXPECT_NEAR(AngleBetween(before, model->transform.rotation()), 7.0f, 0.05f) << "0.7 degrees a second";
    const glm::quat paused = model->transform.rotation();
    Time::timeScale = 0;
    dptest::Frames(120);
    EXPECT_NEAR(AngleBetween(paused, model->transform.rotation()), 0.0f, 1e-4f);
    Time::timeScale = 1;
    // No frame runs after this, so the rest pose is set during the deactivation itself. It is
    // 1.5708 radians, or 90 degrees, about y, whatever angle the automatic turn had reached.
    swipe->gameObject()->SetActive(false);
    EXPECT_NEAR(AngleBetween(model->transform.rotation(), glm::angleAxis(1.5708f, glm::vec3(0, 1, 0))), 0.0f,
                0.01f);
}

// The garage's turntable follows the runner's drag, as a finger on a phone would turn it.
TEST(PreviewRotationAtHome, TheRunnersDragTurnsTheGarageModel) {
    AtHome s;
    s.Click("Canvas/MainMenuPanel/GarageButton");
    s.h.Do("frames 1");
    GameObject* table = Engine::Get().FindPath("Showroom/Turntable");
    const glm::quat before = table->transform.rotation();
    s.h.Do("drag 900 540 1000 540 0.5");
    // 30 degrees of drag, and the automatic turn of the release frame.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * table->transform.rotation()));
    EXPECT_NEAR(turned, 30.0f, 0.5f);
    EXPECT_EQ(s.h.Ask("print field Showroom/WeaponCam VirtualCamera priority"), "1");
}

} // namespace
} // namespace dp::test
