/*
 * Drives the engine one frame at a time and checks which component calls it makes, in what order,
 * and how often. LcProbe writes its calls to a shared journal through Note. TakeCalls hands the
 * lines over and leaves the journal empty, so each expected list covers just what happened since
 * the previous take, and a bare TakeCalls() throws away setup noise. Callbacks set on a probe let
 * a test act from inside a pass, for example destroying an object while the update pass is
 * running. Pass membership is checked by the list sizes the engine reports as well as by the
 * journal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Time.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::Frames;
using dptest::Note;
using dptest::TakeCalls;
using Lines = std::vector<std::string>;

// Notes every engine call under its label (the object's name when unlabelled); tests add behaviour through
// the std::function members.
class LcProbe : public Component {
public:
    explicit LcProbe(std::string label = "") : label(std::move(label)) {}
    std::string label;
    bool noteFrames = true;
    bool notePhysics = false; // steps fall unevenly among 60 Hz frames, so they are noted only when asked
    // Counted even when the matching note is switched off, so a test can silence the journal and
    // still check how often a call came.
    int updates = 0, physicsSteps = 0, lateUpdates = 0;
    std::function<void(LcProbe&)> onUpdate, onDestroy, onAppPause;
    std::function<void(LcProbe&)> onNextUpdate; // runs once, then is dropped

    // Looked up at each note, not stored. With an empty label it needs the object the component
    // sits on.
    std::string Who() const { return label.empty() ? gameObject()->name : label; }
    void OnCreate() override { Note(Who(), "create"); }
    void OnEnable() override { Note(Who(), "enable"); }
    void OnStart() override { Note(Who(), "start"); }
    void OnDisable() override { Note(Who(), "disable"); }
    void OnDestroy() override {
        // Noted before the callback, so anything the callback causes appears later in the journal.
        Note(Who(), "destroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnPhysicsStep() override {
        ++physicsSteps;
        if (notePhysics) Note(Who(), "physics");
    }
    void OnUpdate() override {
        ++updates;
        if (noteFrames) Note(Who(), "update");
        if (onUpdate) onUpdate(*this);
        // The member is emptied before the call is made, so a callback that sets onNextUpdate
        // again queues it for the following update instead of having it wiped on return.
        if (onNextUpdate) std::exchange(onNextUpdate, nullptr)(*this);
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        if (noteFrames) Note(Who(), "late");
    }
    void OnAppPause(bool paused) override {
        Note(Who(), paused ? "pause" : "resume");
        if (onAppPause) onAppPause(*this);
    }
    void OnAppFocus(bool focused) override { Note(Who(), focused ? "focus" : "blur"); }
    void OnAppQuit() override { Note(Who(), "quit"); }
};
DP_COMPONENT(LcProbe);

namespace {

class LifecycleTest : public dptest::EngineTest {};

TEST_F(LifecycleTest, OneFrameRunsEveryStageInOrder) {
    dptest::JournalSystem system;
    AddSystem(&system);
    GameObject::Create("A")->AddComponent<LcProbe>()->notePhysics = true;
    // Creating and enabling happen inside AddComponent. OnStart waits for the first frame, which
    // is why A.start heads the next list.
    EXPECT_EQ(TakeCalls(), (Lines{"A.create", "A.enable"}));

    Engine::Get().Frame(0.02); // exactly one physics step
    EXPECT_EQ(TakeCalls(),
              (Lines{"A.start", "A.physics", "system.physics", "A.update", "A.late", "system.render"}));
    // 1/60 s is about 0.0167 s, less than the 0.02 s step, so neither physics line appears.
    // A.start is gone as well, since it runs once.
    Engine::Get().Frame(1.0 / 60.0); // short of a step
    EXPECT_EQ(TakeCalls(), (Lines{"A.update", "A.late", "system.render"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledUntilSwitchedOn) {
    GameObject* go = GameObject::Create("A");
    // The object is switched off before anything is added, so even OnCreate is held back and the
    // journal stays empty until SetActive(true).
    go->SetActive(false);
    auto* off = go->AddComponent<LcProbe>("off");
    off->SetEnabled(false);
    go->AddComponent<LcProbe>("on");
    EXPECT_TRUE(TakeCalls().empty());

    go->SetActive(true);
    // Both are created before either is enabled. The disabled component gets its OnCreate too, but
    // no OnEnable.
    EXPECT_EQ(TakeCalls(), (Lines{"off.create", "on.create", "on.enable"}));
    EXPECT_FALSE(off->isActiveAndEnabled());
    Frames(2);
    EXPECT_EQ(off->updates, 0);
    TakeCalls();

    off->SetEnabled(true);
    EXPECT_EQ(TakeCalls(), (Lines{"off.enable"}));
    Frames(1);
    // off.start comes ahead of on.update because pending starts run before the update pass begins.
    // Within the pass "off" follows "on", having been enabled later.
    EXPECT_EQ(TakeCalls(), (Lines{"off.start", "on.update", "off.update", "on.late", "off.late"}));

    // Off and on again: OnCreate and OnStart never repeat.
    off->SetEnabled(false);
    off->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeCalls(),
              (Lines{"off.disable", "off.enable", "on.update", "off.update", "on.late", "off.late"}));
}

TEST_F(LifecycleTest, InactiveParentHoldsBackItsChildrenUntilActivated) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform.SetParent(&parent->transform);
    parent->SetActive(false);
    TakeCalls();
    // An inactive ancestor holds back OnCreate just as an inactive object of its own would.
    child->AddComponent<LcProbe>();
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());
    // activeSelf is the child's own switch, while activeInHierarchy also needs its ancestors to be
    // on. Here they differ.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(TakeCalls(), (Lines{"Child.create", "Child.enable"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"Child.start", "Child.update", "Child.late"}));

    // A child switched off itself stays off when the parent cycles.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    // The single line comes from the child's own SetActive(false). By the time the parent cycles
    // the child is already off, so neither parent change adds a call.
    EXPECT_EQ(TakeCalls(), (Lines{"Child.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* host = GameObject::Create("Host")->AddComponent<LcProbe>();
    Frames(1);
    TakeCalls();
    // The new component is created and enabled within Host's update. It gets no OnLateUpdate that
    // frame, because its OnStart has yet to run.
    host->onNextUpdate = [](LcProbe& self) { self.gameObject()->AddComponent<LcProbe>("added"); };
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"Host.update", "added.create", "added.enable", "Host.late"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"added.start", "Host.update", "added.update", "Host.late", "added.late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowGameTime) {
    auto* p = GameObject::Create("A")->AddComponent<LcProbe>();
    p->noteFrames = false;
    struct Case {
        float timeScale;
        int expectedSteps; // over one second of real time at 60 frames a second
    };
    // Sixty frames make one real second. At 0.02 s a step that is 50 steps at full speed, 25 at
    // half speed (0.5 s of game time) and none when stopped.
    for (Case c : {Case{1.0f, 50}, Case{0.5f, 25}, Case{0.0f, 0}}) {
        Time::timeScale = c.timeScale;
        p->physicsSteps = 0;
        Frames(60);
        EXPECT_EQ(p->physicsSteps, c.expectedSteps) << "time scale " << c.timeScale;
    }
    // Three cases of 60 frames each; the counter is not reset between them as physicsSteps is.
    EXPECT_EQ(p->updates, 180); // frames carry on at time scale 0

    // A stalled frame counts as the longest allowed one, not as a burst of catch-up steps.
    Time::timeScale = 1;
    p->physicsSteps = 0;
    Engine::Get().Frame(1.0);
    // The 1 s frame is cut to 0.1 s, and 0.1 / 0.02 gives 5 steps. The unscaled delta still
    // reports the full second.
    EXPECT_EQ(p->physicsSteps, 5);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    c->transform.SetParent(&b->transform);
    auto* pa = a->AddComponent<LcProbe>();
    b->AddComponent<LcProbe>();
    c->AddComponent<LcProbe>();
    Frames(1);
    TakeCalls();

    // These references turn false once their target is destroyed. The raw pointers would not show
    // that, so the checks after the frame go through the references.
    Ref<GameObject> ra(a), rb(b), rc(c);
    Ref<LcProbe> rpa(pa);
    std::vector<bool> seenAlive;
    // B is asked for before A although A updates first, so the teardown order checked below can
    // come from the requests and not from creation order.
    pa->onNextUpdate = [&](LcProbe& self) {
        Destroy(b);
        Destroy(self.gameObject());
        // Inside the frame both objects can still be reached; the request shows just as a pending
        // mark.
        seenAlive.push_back(bool(rb) && bool(ra) && b->IsDestroyPending());
    };
    // The child still sees its parent while it is torn down.
    c->GetComponent<LcProbe>()->onDestroy = [&](LcProbe& self) {
        seenAlive.push_back(self.transform().parent() && bool(rb) && bool(rc));
    };
    Frames(1);
    const Lines calls = TakeCalls();
    // Every call of the frame still reached both objects; teardown came last, in the order asked for.
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + 6),
              (Lines{"A.update", "B.update", "C.update", "A.late", "B.late", "C.late"}));
    for (const char* who : {"A", "B", "C"}) {
        EXPECT_TRUE(Before(calls, std::string(who) + ".disable", std::string(who) + ".destroy"));
        EXPECT_EQ(CountOf(calls, std::string(who) + ".destroy"), 1) << who;
    }
    // C goes down with its parent B, and both are finished before A, asked for second, is even
    // disabled.
    EXPECT_TRUE(Before(calls, "B.destroy", "A.disable"));
    EXPECT_TRUE(Before(calls, "C.destroy", "A.disable"));
    // One entry from A's update and one from C's OnDestroy, which shows that both callbacks ran.
    EXPECT_EQ(seenAlive, (std::vector<bool>{true, true}));
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rpa);
    // Going through a dead reference throws instead of touching the destroyed component.
    EXPECT_THROW(rpa->updates++, MissingReference);
    EXPECT_EQ(Engine::Get().FindPath("B/C"), nullptr);

    Frames(1);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<LcProbe>()->noteFrames = false;
    Ref<GameObject> ref(go);
    Destroy(go, 0.3);
    EXPECT_FALSE(go->IsDestroyPending()); // only an immediate destroy marks it at once

    // Ten frames at time scale 0 add no game time, so the 0.3 s delay has not begun to run down.
    // Afterwards two frames of 0.1 s leave the object alive at 0.2 s, and the third reaches the
    // delay.
    Time::timeScale = 0;
    Frames(10, 0.1);
    EXPECT_TRUE(ref);
    Time::timeScale = 1;
    Frames(2, 0.1);
    EXPECT_TRUE(ref);
    Frames(1, 0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* keep = go->AddComponent<LcProbe>("keep");
    auto* gone = go->AddComponent<LcProbe>("gone");
    keep->noteFrames = gone->noteFrames = false;
    Ref<LcProbe> goneRef(gone);
    TakeCalls();
    Destroy(gone);
    // Still two, since the component is removed at the end of the frame and not by the Destroy
    // call.
    EXPECT_EQ(go->Components().size(), 2u);
    Frames(1);
    // A component waiting to be destroyed is still started in that frame, and then torn down.
    EXPECT_EQ(TakeCalls(), (Lines{"keep.start", "gone.start", "gone.disable", "gone.destroy"}));
    EXPECT_FALSE(goneRef);
    ASSERT_EQ(go->Components().size(), 1u);
    EXPECT_EQ(go->GetComponent<LcProbe>(), keep);
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(LifecycleTest, FailingCallBecomesAnErrorLineAndTheFrameGoesOn) {
    auto* bad = GameObject::Create("Bad")->AddComponent<LcProbe>();
    auto* good = GameObject::Create("Good")->AddComponent<LcProbe>();
    bad->noteFrames = good->noteFrames = false;
    // The exception leaves OnUpdate after the counter has gone up. It costs the component neither
    // its OnLateUpdate nor its later updates, so two frames give two error lines and two late
    // updates.
    bad->onUpdate = [](LcProbe&) { throw std::runtime_error("boom"); };
    LogCapture log;
    Frames(2);
    EXPECT_EQ(log.Count("OnUpdate of Bad LcProbe failed: boom"), 2);
    EXPECT_EQ(good->updates, 2);
    EXPECT_EQ(bad->lateUpdates, 2);
}

TEST_F(LifecycleTest, AppNotificationsReachActiveObjectsOnly) {
    auto* first = GameObject::Create("First")->AddComponent<LcProbe>();
    auto* second = GameObject::Create("Second")->AddComponent<LcProbe>();
    GameObject* sleeping = GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    // Added to an inactive object, so it is not yet created or enabled, and none of the three
    // notifications reaches it.
    sleeping->AddComponent<LcProbe>();
    TakeCalls();

    Engine::Get().SendAppPause(true);
    Engine::Get().SendAppFocus(false);
    Engine::Get().SendAppQuit();
    EXPECT_EQ(TakeCalls(), (Lines{"First.pause", "Second.pause", "First.blur", "Second.blur", "First.quit",
                                  "Second.quit"}));

    // A listener that tears another one down at once must not call into it afterwards.
    Ref<LcProbe> secondRef(second);
    // DestroyImmediate runs OnDisable and OnDestroy before it returns, in the middle of the walk
    // over listeners. Second.resume must therefore be missing from the journal.
    first->onAppPause = [&](LcProbe&) { Engine::Get().DestroyImmediate(secondRef.get()); };
    Engine::Get().SendAppPause(false);
    EXPECT_EQ(TakeCalls(), (Lines{"First.resume", "Second.disable", "Second.destroy"}));
    EXPECT_FALSE(secondRef);
}

TEST_F(LifecycleTest, ATimeScaleOutOfRangeIsBroughtBackAndNoFrameRunsAway) {
    auto* p = GameObject::Create("A")->AddComponent<LcProbe>();
    p->noteFrames = false;
    struct Case {
        float set, taken;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Values above 100 become 100, negative ones 0, and NaN becomes 1. 3.4e38f is finite, so
    // testing for infinity alone would not catch it.
    for (Case c : {Case{static_cast<float>(1e300), 100}, Case{inf, 100}, Case{3.4e38f, 100}, Case{150, 100},
                   Case{-inf, 0}, Case{-2, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
        Time::timeScale = c.set;
        LogCapture log;
        p->physicsSteps = 0;
        Frames(2, 0.1);
        EXPECT_EQ(Time::timeScale, c.taken) << c.set;
        // Two frames but one log line: the first frame writes the corrected value back to
        // timeScale, and the second finds nothing to report.
        EXPECT_EQ(log.Lines().size(), 1u) << c.set << ": said once";
        // Two frames at no more than 10 steps each.
        EXPECT_LE(p->physicsSteps, 20) << c.set;
        EXPECT_TRUE(std::isfinite(Time::time)) << c.set;
    }
    Time::timeScale = 1;
}

TEST_F(LifecycleTest, OneFrameTakesTenPhysicsStepsAtMostAndDropsTheRest) {
    auto* p = GameObject::Create("A")->AddComponent<LcProbe>();
    p->noteFrames = false;
    // The frame is first cut to 0.1 s and then scaled by 100, giving 10 s, and 10 / 0.02 is 500.
    Time::timeScale = 100; // 10 s of game time in a stalled frame: 500 steps owed
    Frames(1, 1.0);
    EXPECT_EQ(p->physicsSteps, 10);
    // With time stopped the frame adds nothing of its own, so any of the 490 dropped steps still
    // being owed would show up here.
    Time::timeScale = 0;
    Frames(1, 1.0);
    EXPECT_EQ(p->physicsSteps, 10) << "nothing is carried over";
    Time::timeScale = 1;
    Frames(1, 0.02);
    EXPECT_EQ(p->physicsSteps, 11);
}

} // namespace

namespace dp {
// Has an update and nothing else per frame.
class UpdateOnlyProbe : public Component {
public:
    void OnUpdate() override { dptest::Note(gameObject()->name, "update"); }
};
DP_COMPONENT(UpdateOnlyProbe);
// Has no per-frame call at all.
class QuietProbe : public Component {};
DP_COMPONENT(QuietProbe);
} // namespace dp

namespace {

// Asks the engine afresh on each call, so every check sees the lists as they are at that moment.
Engine::PassSizes Sizes() {
    return Engine::Get().PassListSizes();
}

// Each pass walks only what has a call of its own for it, and its list follows enabling, disabling,
// deactivating and destroying, in the order components were enabled.
TEST_F(LifecycleTest, EachFramePassWalksOnlyTheComponentsThatHaveIt) {
    // LcProbe overrides all three per-frame calls, so it belongs to each list. Leaving notePhysics
    // off silences the note but does not take it out of the physics list.
    auto* probe = GameObject::Create("probe")->AddComponent<LcProbe>();
    GameObject* updater = GameObject::Create("updater");
    updater->AddComponent<UpdateOnlyProbe>();
    for (int i = 0; i < 50; ++i)
        GameObject::Create("quiet")->AddComponent<QuietProbe>();
    Frames(2);
    // The probe and the updater. The 50 quiet components add to none of the lists.
    EXPECT_EQ(Sizes().update, 2u);
    EXPECT_EQ(Sizes().physics, 1u);
    EXPECT_EQ(Sizes().late, 1u);

    probe->SetEnabled(false);
    // The lists shrink as soon as the component is disabled, without waiting for a frame.
    EXPECT_EQ(Sizes().update, 1u);
    EXPECT_EQ(Sizes().late, 0u);
    TakeCalls();
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"updater.update"}));

    // Enabled again, it comes after the updater that stayed.
    probe->SetEnabled(true);
    TakeCalls();
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"updater.update", "probe.update", "probe.late"}));
    EXPECT_EQ(Sizes().physics, 1u);

    updater->SetActive(false);
    EXPECT_EQ(Sizes().update, 1u);
    // Switching the object back on puts its component at the end of the list, so the probe now
    // updates first. The destruction below depends on that order.
    updater->SetActive(true);
    EXPECT_EQ(Sizes().update, 2u);

    // Destroyed by a component earlier in the same pass (the updater, enabled last, now comes after the
    // probe): never called again.
    probe->onNextUpdate = [&](LcProbe&) { Engine::Get().DestroyImmediate(updater); };
    TakeCalls();
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"probe.update", "probe.late"}));
    EXPECT_EQ(Sizes().update, 1u);
}

} // namespace
