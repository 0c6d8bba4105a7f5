// The ride cutscenes as the player sees them: the letterbox bars at the screen's very edges, the HUD out of
// the way while they show and back as it was after, the bars giving way to an outcome panel, and the
// passenger walking to the door of whichever car the garage chose before she takes her seat.
#include <cmath>
#include <map>
#include <glm/gtc/quaternion.hpp>
#include "actors/ChosenCar.h"
#include "actors/RideFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/packages/VehicleSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

const std::string kPause = kPanels + "GameplayPanel/PauseButton";
const std::string kSkip = kPanels + "GameplayPanel/SkipButton";
const std::string kTimer = kPanels + "Timer";
const std::string kBanner = kPanels + "InstructionBanner";

Rect RectOf(Level& l, const std::string& path) {
    return l.At(path)->GetComponent<RectLayout>()->ScreenRect();
}

// Something of it is drawn: it is on and one of its graphics is.
bool Drawn(Level& l, const std::string& path) {
    GameObject* go = l.At(path);
    if (!go->activeInHierarchy()) return false;
    for (Graphic* g : go->GetComponentsInChildren<Graphic>())
        if (g->isActiveAndEnabled()) return true;
    return false;
}

// A tap at its middle reaches it, as the event system decides a tap.
bool Pressable(Level& l, const std::string& path) {
    GameObject* go = l.At(path);
    if (!go->activeInHierarchy()) return false;
    const auto hits = EventSystem::RaycastAll(RectOf(l, path).center());
    return !hits.empty() &&
           hits.front().gameObject->GetComponentInParent<Selectable>() == go->GetComponent<Selectable>();
}

// Every switch under a root, objects' and graphics', by path: what the screen holds there.
std::map<std::string, bool> Switches(GameObject* root) {
    std::map<std::string, bool> out;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        out[go->Path()] = go->activeSelf();
        if (auto* g = go->GetComponent<Graphic>()) out[go->Path() + " graphic"] = g->enabled();
        for (Transform* t : go->transform.children())
            walk(t->gameObject());
    };
    walk(root);
    return out;
}

// Into the first bay, stopped, the door on offer.
void ParkForTheDoor(Level& l) {
    ASSERT_TRUE(l.DriveIntoBay());
    l.Engine().SetExternalInput(0, 0);
    l.h.Do("run 2.1");
    ASSERT_TRUE(l.Shown(kPanels + "DoorButton"));
}

TEST(RideCutscene, TheBarsSitAtTheScreensVeryEdgesWhateverTheCutOutAndTheBannerPadding) {
    for (const char* screen : {"screen 1280 720", "screen 2340 1080 96 0 2148 1080"}) {
        SCOPED_TRACE(screen);
        Level l("story mode", 0, "", {screen, "ads fill banner on"});
        const glm::vec2 size = Input::ScreenSize();
        ParkForTheDoor(l);
        l.h.Do("click " + kPanels + "DoorButton");
        l.h.Do("frames 1");
        ASSERT_TRUE(l.Shown(kBars));
        // The panels themselves are fitted inside the safe area and under the banner; the bars are not.
        const Rect panels = RectOf(l, "Canvas/GameplayPanels");
        EXPECT_TRUE(panels.max().y < size.y || panels.min.x > 0) << "the panels are padded here";
        const float height = 130.0f * size.y / 1080.0f;
        for (const char* bar : {"/Top", "/Bottom"}) {
            const Rect r = RectOf(l, kBars + bar);
            EXPECT_FLOAT_EQ(r.min.x, 0) << bar;
            EXPECT_FLOAT_EQ(r.max().x, size.x) << bar;
            EXPECT_NEAR(r.size.y, height, 0.01f) << bar;
        }
        EXPECT_FLOAT_EQ(RectOf(l, kBars + "/Top").max().y, size.y);
        EXPECT_FLOAT_EQ(RectOf(l, kBars + "/Bottom").min.y, 0);
        EXPECT_TRUE(Pressable(l, kPause)) << "the pause lies over the top bar";
    }
}

TEST(RideCutscene, TheHudGivesWayToTheBarsAndComesBackAsItWasThePauseStaysReachable) {
    Level l("story mode", 0, "time trail");
    ParkForTheDoor(l);
    GameObject* controls = l.At("ControlsCanvas");
    // The HUD's pieces on the panels' canvas, the pause among them; the door is the ride's own to take.
    auto panels = [&] {
        std::map<std::string, bool> all;
        for (const char* piece :
             {"GameplayPanel", "Timer", "InstructionBanner", "InstructionPanel", "TutorialPanel"})
            all.merge(Switches(l.At(kPanels + piece)));
        // The distance shows with a target, which the pick-up changes: not the cutscene's to keep.
        all.erase(kPanels + "GameplayPanel/TargetDistance/Box");
        return all;
    };
    ASSERT_TRUE(l.Shown("ControlsCanvas/CarControls/Minimap"));
    ASSERT_TRUE(Pressable(l, kSkip));
    ASSERT_TRUE(Drawn(l, kTimer));
    const auto controlsBefore = Switches(controls);
    const auto panelsBefore = panels();

    l.h.Do("click " + kPanels + "DoorButton");
    l.h.Do("frames 1");
    ASSERT_TRUE(l.Shown(kBars));
    EXPECT_FALSE(controls->activeSelf()) << "the controls and the minimap";
    EXPECT_FALSE(Drawn(l, kSkip));
    EXPECT_FALSE(Pressable(l, kSkip));
    EXPECT_FALSE(Drawn(l, kTimer));
    EXPECT_TRUE(l.Shown(kTimer)) << "still running, only out of sight";
    EXPECT_TRUE(Pressable(l, kPause));

    // A hail meanwhile: the banner types itself out unseen and goes, as it would have.
    l.h.Do("call LevelManagers GameplaySceneManager ShowInstructionBanner \"Taxi! Over here!\"");
    l.h.Do("frames 2");
    EXPECT_TRUE(l.Shown(kBanner));
    EXPECT_FALSE(Drawn(l, kBanner));
    l.h.Do("run 1");
    EXPECT_FALSE(l.Shown(kBanner));

    // Paused and resumed on the way, the cutscene goes on under the same bars.
    l.h.Do("click " + kPause);
    EXPECT_TRUE(l.Shown(kPanels + "PausePanel"));
    l.h.Do("run 1");
    EXPECT_TRUE(Drawn(l, kBars)) << "under the pause panel";
    l.h.Do("click " + kPanels + "PausePanel/Window/Buttons/ResumeButton");
    l.h.Do("frames 3");
    ASSERT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(l.Taxi().IsRideCutscenePlaying());
    EXPECT_FALSE(controls->activeSelf());

    for (int i = 0; i < 5 * 60 && l.Shown(kBars); ++i)
        l.h.Do("frames 1");
    ASSERT_FALSE(l.Shown(kBars));
    EXPECT_EQ(Switches(controls), controlsBefore);
    EXPECT_EQ(panels(), panelsBefore);
    EXPECT_TRUE(Pressable(l, kSkip));
    EXPECT_TRUE(Drawn(l, kTimer));
    EXPECT_TRUE(l.Shown("ControlsCanvas/CarControls/Minimap"));
}

// The countdown runs out while the passenger gets in: the revive offer is not left with the bars under it,
// and a revived ride has them back until its cutscene takes them down. A fail panel takes them down too.
TEST(RideCutscene, AnOutcomePanelTakesTheBarsFromTheScreen) {
    Level l("story mode", 0, "time trail");
    ParkForTheDoor(l);
    l.Scene().SetSessionTime(1.0f);
    l.h.Do("click " + kPanels + "DoorButton");
    l.h.Do("run 1.3");
    ASSERT_TRUE(l.Shown(kPanels + "RevivePanel"));
    EXPECT_TRUE(l.Shown(kBars)) << "the cutscene still holds them, stopped with the game";
    EXPECT_FALSE(Drawn(l, kBars));
    EXPECT_FALSE(l.Shown("ControlsCanvas")) << "nor does the HUD come up under the offer";

    l.h.Do("call LevelManagers LevelManager RevivePlayer_Gem");
    l.h.Do("frames 1");
    EXPECT_FALSE(l.Shown(kPanels + "RevivePanel"));
    EXPECT_TRUE(Drawn(l, kBars)) << "the passenger is still getting in";
    for (int i = 0; i < 5 * 60 && l.Shown(kBars); ++i)
        l.h.Do("frames 1");
    EXPECT_FALSE(l.Shown(kBars));
    EXPECT_TRUE(l.Shown("ControlsCanvas"));
    l.h.Do("run 0.3");
    ASSERT_FALSE(l.Taxi().IsRideCutscenePlaying());
    EXPECT_EQ(l.h.Ask("print route"), "44 0 4.5") << "she is aboard";

    // At the drop, the level failed on the spot.
    l.h.Do("move Car 46.5 0.6 4.5");
    l.h.Do("frames 3");
    ASSERT_TRUE(l.Shown(kPanels + "DoorButton"));
    l.h.Do("click " + kPanels + "DoorButton");
    l.h.Do("frames 1");
    l.h.Do("call LevelManagers LevelManager ShowFailPanel");
    l.h.Do("run 1.2");
    ASSERT_TRUE(l.Shown(kPanels + "FailPanel"));
    EXPECT_FALSE(Drawn(l, kBars));
}

// Her walk to and from the seat, in car space, for each body the garage offers: to a point just beside its
// side level with her seat, on the ground; into the body only through its open door, lower as she sits;
// seated only once she is in, and out of the seat only as she appears in the doorway; the door shut after.
TEST(RideCutscene, ThePassengerWalksToTheDoorOfEveryCarBodyAndOnlyThenTakesHerSeat) {
    std::string error;
    const std::vector<CarSettings> cars = CarSettings::LoadAll(error);
    ASSERT_EQ(cars.size(), 5u) << error;
    for (const CarSettings& car : cars) {
        SCOPED_TRACE(car.itemName);
        Level l;
        ASSERT_TRUE(ChosenCar::instance && ChosenCar::instance->Put(car));
        GameObject* taxi = l.Car();
        const CarBody body = VehiclePlayerManager::BodyOf(*taxi);
        GameObject* seated = l.At("Car/SeatedPassenger");
        const glm::vec3 seat = taxi->transform.InverseTransformPoint(seated->transform.position());
        auto local = [&](GameObject* go) {
            return taxi->transform.InverseTransformPoint(go->transform.position());
        };
        // How far her middle is outside the body's outline, seen from above.
        auto clearance = [&](glm::vec3 p) {
            const glm::vec2 out = glm::max(glm::abs(glm::vec2(p.x - body.centre.x, p.z - body.centre.z)) -
                                               glm::vec2(body.half.x, body.half.z),
                                           glm::vec2(0.0f));
            return glm::length(out);
        };
        // Where she stands, in car space, with the height of her feet in the world.
        auto atTheDoor = [&](glm::vec3 p, float feet) {
            const float out = std::abs(p.x - body.centre.x) - body.half.x;
            EXPECT_GT(out, 0.2f) << "clear of the side";
            EXPECT_LT(out, 0.5f) << "at the side";
            EXPECT_EQ(p.x > body.centre.x, seat.x > body.centre.x) << "on her seat's side";
            EXPECT_NEAR(p.z, seat.z, 0.01f) << "level with the seat";
            EXPECT_NEAR(feet, 0.0f, 0.1f) << "on the ground";
        };

        // The door is open (shown, swung out past half way) whenever she is inside the body's outline.
        auto doorOpen = [&] {
            GameObject* frame = l.At("Car/DoorFrame");
            if (!frame || !frame->activeInHierarchy()) return false;
            const glm::quat turn = frame->transform.GetChild(0)->localRotation;
            return std::abs(glm::degrees(glm::angle(turn))) > 30.0f;
        };
        struct Walked {
            glm::vec3 atDoor{NAN}, last{NAN};
            float feet = NAN;
            bool throughShutDoor = false, wentIn = false;
        };
        auto watch = [&](GameObject* walker, Walked& w) {
            if (!walker->activeInHierarchy()) return;
            const glm::vec3 p = local(walker);
            w.last = p;
            if (clearance(p) > 0.2f) {
                w.atDoor = p;
                w.feet = walker->transform.position().y;
            } else {
                w.wentIn = true;
                w.throughShutDoor |= !doorOpen();
            }
        };

        ParkForTheDoor(l);
        l.h.Do("click " + kPanels + "DoorButton");
        GameObject* in = l.At("Car/PickUpCutscene/Sequence/Walker");
        Walked w;
        while (!seated->activeSelf() && l.Taxi().IsRideCutscenePlaying()) {
            l.h.Do("frames 1");
            watch(in, w);
        }
        ASSERT_TRUE(seated->activeSelf());
        EXPECT_FALSE(in->activeInHierarchy()) << "in the car as she takes her seat";
        atTheDoor(w.atDoor, w.feet);
        EXPECT_TRUE(w.wentIn) << "she steps in through the door";
        EXPECT_FALSE(w.throughShutDoor);
        EXPECT_LT(w.last.y, w.atDoor.y - 0.1f) << "sitting down as she goes in";
        l.h.Do("run 1");
        ASSERT_FALSE(l.Taxi().IsRideCutscenePlaying());
        EXPECT_FALSE(l.At("Car/DoorFrame")->activeInHierarchy()) << "the door shut behind her";

        l.h.Do("move Car 46.5 0.6 4.5");
        l.h.Do("frames 3");
        ASSERT_TRUE(l.Shown(kPanels + "DoorButton"));
        l.h.Do("click " + kPanels + "DoorButton");
        GameObject* out = l.At("Car/DropCutscene/Sequence/Walker");
        while (!out->activeInHierarchy() && l.Taxi().IsRideCutscenePlaying())
            l.h.Do("frames 1");
        ASSERT_TRUE(out->activeInHierarchy());
        EXPECT_FALSE(seated->activeSelf()) << "out of the seat as she appears in the doorway";
        EXPECT_TRUE(doorOpen());
        Walked o;
        watch(out, o);
        EXPECT_TRUE(o.wentIn) << "she starts inside, in her seat's doorway";
        while (l.Taxi().IsRideCutscenePlaying()) {
            l.h.Do("frames 1");
            watch(out, o);
        }
        EXPECT_FALSE(o.throughShutDoor);
        EXPECT_GT(clearance(o.last), 1.0f) << "walked away";
    }
}

} // namespace
} // namespace dp::test
