/*
 * Runs coroutine routines and timed calls on an RtProbe component and checks in which frame each
 * step happens. Routines and the probe write to a shared journal through Note, Frames advances the
 * engine, and TakeCalls returns the notes gathered so far and empties the journal. Each
 * expectation therefore covers only what happened since the previous TakeCalls. Frames last 1/60
 * s, so a wait of 0.1 s takes six of them. The small routines at the top are the scripts that the
 * tests start, stop and combine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::Frames;
using dptest::Note;
using dptest::TakeCalls;
using Lines = std::vector<std::string>;

// Hosts routines and timed calls; notes its frame calls so routine steps can be placed among them.
class RtProbe : public Component {
public:
    // Off by default, so that the journal holds only the notes of routines unless a test asks for
    // more.
    bool noteFrames = false;
    int fired = 0, ticks = 0, level = 0;
    std::function<void(RtProbe&)> onTick;

    void Fire() { ++fired; }
    void Tick() {
        // Counted before the hook runs, so onTick sees a number that includes the current call.
        ++ticks;
        if (onTick) onTick(*this);
    }
    void SetLevel(int32_t l) { level = l; }
    void OnUpdate() override {
        if (noteFrames) Note("probe", "update");
    }
    void OnLateUpdate() override {
        if (noteFrames) Note("probe", "late");
    }
    static void Describe(TypeInfo<RtProbe>& t) {
        // These strings are what Invoke, InvokeRepeating and CancelInvoke look up; a method not
        // listed here cannot be invoked by name.
        t.Method("Fire", &RtProbe::Fire);
        t.Method("Tick", &RtProbe::Tick);
        t.Method("SetLevel", &RtProbe::SetLevel);
    }
};
DP_COMPONENT(RtProbe);

namespace {

// Routines are free functions taking their state by value (or through pointers that outlive them).
Routine Steps(std::string who, int steps) {
    // A note reads back as "who.what", so Steps("s", 2) yields "s.begin", "s.1" and "s.2". The
    // first is written before any wait, during StartRoutine itself.
    Note(who, "begin");
    for (int i = 1; i <= steps; ++i) {
        co_await NextFrame();
        Note(who, std::to_string(i));
    }
}

Routine GameThenReal(std::string who, double game, double real) {
    co_await WaitSeconds(game);
    Note(who, "game");
    co_await WaitRealSeconds(real);
    Note(who, "real");
}

Routine RealOnly(double seconds) {
    co_await WaitRealSeconds(seconds);
    Note("real", "done");
}

Routine FrameEdges() {
    co_await EndOfFrame();
    Note("r", "end1");
    co_await NextFrame();
    Note("r", "next");
    co_await EndOfFrame();
    Note("r", "end2");
}

Routine Child(std::string who, int frames) {
    Note(who, "child begin");
    // With frames at 0 the child does not suspend at all, which the parent test uses to check that
    // the parent goes on at once.
    for (int i = 0; i < frames; ++i)
        co_await NextFrame();
    Note(who, "child end");
}

Routine Parent(std::string who, int childFrames) {
    Note(who, "parent begin");
    co_await Child(who, childFrames);
    Note(who, "parent after");
    co_await NextFrame();
    Note(who, "parent end");
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// Takes a pointer so that the routine sees later changes to the flag, which must outlive the wait.
Routine Until(const bool* flag) {
    // The wait is a named local because WaitUntil refuses to be awaited as a temporary; it lives
    // in the coroutine's frame until the routine ends.
    auto ready = WaitUntil([flag] { return *flag; });
    co_await ready;
    Note("until", "done");
}

// Tallies every copy of itself and every destruction: a capture destroyed twice shows without a sanitizer.
struct Tally {
    int made = 0, destroyed = 0;
};
struct Counted {
    Tally* tally;
    explicit Counted(Tally* t) : tally(t) { ++tally->made; }
    // Declaring a copy constructor means there is no implicit move, so moving a Counted is tallied
    // as a copy too, and made equals destroyed once every instance is gone.
    Counted(const Counted& o) : tally(o.tally) { ++tally->made; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { ++tally->destroyed; }
};

// GCC 12 destroys a lambda inside a co_await expression twice: a wait holding one must refuse to be awaited
// as a temporary, so that the fault cannot be written.
template <class W>
concept AwaitableAsTemporary = requires(W&& w) {
    // A type can be awaited either through operator co_await, tried here on an rvalue, or by being
    // an awaiter itself, tested through await_ready below.
    std::move(w).operator co_await();
}
|| requires(W& w) {
    w.await_ready();
};
static_assert(!AwaitableAsTemporary<decltype(WaitUntil([] { return true; }))>);
// Shows that the concept can be true, so the assertion above does not hold merely because the
// concept rejects everything.
static_assert(AwaitableAsTemporary<decltype(NextFrame())>);

Routine UntilCounted(Counted counted, const bool* flag) {
    auto ready = WaitUntil([counted, flag] { return counted.tally && *flag; });
    co_await ready;
    Note("counted", "done");
}

class RoutineTest : public dptest::EngineTest {
protected:
    // The default name matters to the exception test, whose expected log line contains "Holder".
    RtProbe* MakeProbe(const std::string& name = "Holder") {
        return GameObject::Create(name)->AddComponent<RtProbe>();
    }
};

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionThenOneStepAFrame) {
    RtProbe* p = MakeProbe();
    p->StartRoutine(Steps("s", 2));
    EXPECT_EQ(TakeCalls(), (Lines{"s.begin"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"s.1"}));
    // Only one step is left, so the two further frames show that a finished routine stays silent.
    Frames(3);
    EXPECT_EQ(TakeCalls(), (Lines{"s.2"}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    RtProbe* p = MakeProbe();
    Time::timeScale = 0;
    p->StartRoutine(GameThenReal("a", 0.1, 0.1));
    p->StartRoutine(RealOnly(0.1));
    // Five frames are 0.083 s, just short of the 0.1 s wait; the sixth completes it.
    Frames(5);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1); // 0.1 s of real time
    EXPECT_EQ(TakeCalls(), (Lines{"real.done"}));
    Frames(60);
    EXPECT_TRUE(TakeCalls().empty());

    // A full second passed at scale zero without using up any of the game-time wait, so it still
    // needs its whole six frames.
    Time::timeScale = 1;
    Frames(5);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"a.game"}));
    Time::timeScale = 0; // the real-time wait that follows ignores the scale
    Frames(5);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"a.real"}));
}

TEST_F(RoutineTest, NextFrameResumesAfterUpdatesAndEndOfFrameAfterRendering) {
    dptest::JournalSystem system;
    system.notePhysics = false;
    AddSystem(&system);
    RtProbe* p = MakeProbe();
    p->noteFrames = true;
    p->StartRoutine(FrameEdges());
    // The first end-of-frame wait completes in the frame that follows the start. The NextFrame
    // wait then begins at the end of frame one and resumes in frame two, between the probe's
    // update and late update.
    Frames(2);
    EXPECT_EQ(TakeCalls(), (Lines{"probe.update", "probe.late", "system.render", "r.end1", //
                                  "probe.update", "r.next", "probe.late", "system.render", "r.end2"}));
}

TEST_F(RoutineTest, StopOneOrAll) {
    RtProbe* p = MakeProbe();
    RoutineHandle a = p->StartRoutine(Steps("a", 5));
    p->StartRoutine(Steps("b", 5));
    RoutineHandle c = p->StartRoutine(Steps("c", 5));
    Frames(1);
    // Discards the opening notes and first steps, so the next check sees the second step alone.
    TakeCalls();
    p->StopRoutine(a);
    p->StopRoutine(a); // twice is harmless
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"b.2", "c.2"}));
    p->StopAllRoutines();
    p->StopRoutine(c); // already stopped
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());

    // Stopping has no effect on routines started afterwards.
    p->StartRoutine(Steps("d", 1));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"d.begin", "d.1"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    RtProbe* p = MakeProbe("Sleeper");
    RtProbe* q = MakeProbe("Doomed");
    p->StartRoutine(Steps("p", 5));
    q->StartRoutine(Steps("q", 5));
    TakeCalls();
    // Deactivation takes effect at once, so "p.1" does not appear, whereas Destroy is carried out
    // later in the frame.
    p->gameObject()->SetActive(false);
    Destroy(q->gameObject());
    Frames(1); // q's routine still steps in the frame its destroy was asked for
    EXPECT_EQ(TakeCalls(), (Lines{"q.1"}));
    Frames(2);
    EXPECT_TRUE(TakeCalls().empty());
    p->gameObject()->SetActive(true); // stopped, not paused
    Frames(2);
    EXPECT_TRUE(TakeCalls().empty());

    // An inactive object cannot start one at all.
    p->gameObject()->SetActive(false);
    LogCapture log;
    // The returned handle tests false and the body does not run even to its first note.
    EXPECT_FALSE(p->StartRoutine(Steps("never", 1)));
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Routine couldn't be started because the object 'Sleeper' is inactive"));
}

TEST_F(RoutineTest, ParentWaitsForItsChildAndResumesTheFrameAfter) {
    RtProbe* p = MakeProbe();
    // The child begins inside the parent's own start. Its two waits end in frame 2, the parent
    // resumes in frame 3, and the parent's own wait ends in frame 4.
    p->StartRoutine(Parent("x", 2));
    EXPECT_EQ(TakeCalls(), (Lines{"x.parent begin", "x.child begin"}));
    Frames(1);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"x.child end"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"x.parent after"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"x.parent end"}));

    // A child that never suspends lets the parent carry straight on.
    p->StartRoutine(Parent("y", 0));
    EXPECT_EQ(TakeCalls(), (Lines{"y.parent begin", "y.child begin", "y.child end", "y.parent after"}));
}

TEST_F(RoutineTest, StoppingAParentStopsItsChild) {
    RtProbe* p = MakeProbe();
    RoutineHandle h = p->StartRoutine(Parent("x", 3));
    TakeCalls();
    Frames(1);
    p->StopRoutine(h);
    // Long enough to expose a survivor: left alone, the child would end in frame 3 and the parent
    // in frame 5.
    Frames(5);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineWithAnErrorLine) {
    RtProbe* p = MakeProbe();
    p->StartRoutine(Throws());
    // Started alongside the failing routine, this one must still take its step in the frame of the
    // exception.
    p->StartRoutine(Steps("ok", 3));
    LogCapture log;
    Frames(3);
    EXPECT_EQ(log.Lines(),
              (std::vector<LogLine>{{LogLevel::Error, "Routine of Holder RtProbe failed: boom"}}));
    EXPECT_EQ(TakeCalls(), (Lines{"ok.begin", "ok.1", "ok.2", "ok.3"}));
}

TEST_F(RoutineTest, WaitUntilChecksOnceAFrame) {
    RtProbe* p = MakeProbe();
    bool flag = true; // already true: still not in the frame the wait began
    p->StartRoutine(Until(&flag));
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"until.done"}));

    flag = false;
    p->StartRoutine(Until(&flag));
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"until.done"}));
}

TEST_F(RoutineTest, WaitUntilDestroysEveryCopyOfItsCapturesOnce) {
    enum class End { Passes, Stopped, OwnerDestroyed };
    for (End end : {End::Passes, End::Stopped, End::OwnerDestroyed}) {
        SCOPED_TRACE(static_cast<int>(end));
        // The routine holds pointers to both locals, so it has to be over before the round ends;
        // each of the three endings sees to that.
        Tally tally;
        bool flag = false;
        RtProbe* p = MakeProbe();
        RoutineHandle h = p->StartRoutine(UntilCounted(Counted(&tally), &flag));
        Frames(2);
        if (end == End::Passes) flag = true;
        if (end == End::Stopped) p->StopRoutine(h);
        if (end == End::OwnerDestroyed) Destroy(p->gameObject());
        // Gives the condition its next check and lets a requested destroy be carried out, so the
        // coroutine frame and its captures are gone before counting.
        Frames(2);
        EXPECT_EQ(TakeCalls(), end == End::Passes ? Lines{"counted.done"} : Lines{});
        // Without this, a tally that counted nothing would pass the next check as 0 == 0.
        EXPECT_GT(tally.made, 0);
        EXPECT_EQ(tally.destroyed, tally.made);
    }
}

TEST_F(RoutineTest, AfterAndEveryRunInGameTime) {
    RtProbe* p = MakeProbe();
    int once = 0;
    p->After(0.5, [&] { ++once; });
    Time::timeScale = 0;
    // A second of real time at scale zero uses up none of the delay; the 0.5 s then take exactly
    // 30 frames at scale one.
    Frames(60);
    EXPECT_EQ(once, 0);
    Time::timeScale = 1;
    Frames(29);
    EXPECT_EQ(once, 0);
    Frames(1);
    EXPECT_EQ(once, 1);
    Frames(60);
    EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, EveryKeepsToItsScheduleWhenTheIntervalIsNotAWholeNumberOfFrames) {
    RtProbe* p = MakeProbe();
    std::vector<double> at;
    // An interval of 0.03 s is 1.8 frames. Rounding each wait up to two frames would drift, giving
    // about 27 calls in this span instead of 30, so due times must follow from the schedule and
    // not from the previous call.
    RoutineHandle h = p->Every(0.1, 0.03, [&] { at.push_back(Time::time); });
    Frames(59); // 0.983 s: calls due at 0.10, 0.13, ... 0.97
    ASSERT_EQ(at.size(), 30u);
    // A call can only happen on a frame, so it may miss its due time by up to one frame, but that
    // error must not grow with i.
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_NEAR(at[i], 0.1 + 0.03 * static_cast<double>(i), 1.0 / 60.0 + 1e-6) << "call " << i;
    p->StopRoutine(h);
    Frames(10);
    EXPECT_EQ(at.size(), 30u);
}

TEST_F(RoutineTest, InvokeByMethodName) {
    RtProbe* p = MakeProbe();
    p->Invoke("Fire", 0.25);
    EXPECT_TRUE(p->IsInvoking("Fire"));
    EXPECT_FALSE(p->IsInvoking("Tick"));
    // 0.25 s is 15 frames, so the call is still pending after 14.
    Frames(14);
    EXPECT_EQ(p->fired, 0);
    Frames(1);
    EXPECT_EQ(p->fired, 1);
    EXPECT_FALSE(p->IsInvoking("Fire"));

    p->InvokeRepeating("Tick", 0, 0.1);
    // Due far beyond the frames run here, this call shows that cancelling "Tick" by name leaves
    // other pending calls alone.
    p->Invoke("Fire", 10);
    Frames(27); // 0.45 s: calls at 0, 0.1, 0.2, 0.3 and 0.4 s
    EXPECT_EQ(p->ticks, 5);
    p->CancelInvoke("Tick");
    EXPECT_FALSE(p->IsInvoking("Tick"));
    EXPECT_TRUE(p->IsInvoking("Fire"));
    Frames(30);
    EXPECT_EQ(p->ticks, 5);
    // Without a name it cancels every pending call of this probe.
    p->CancelInvoke();
    EXPECT_FALSE(p->IsInvoking("Fire"));

    LogCapture log;
    // The unknown name is reported by Invoke itself; no frame has to pass.
    p->Invoke("Nope", 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to invoke method RtProbe.Nope which does not exist"));
}

TEST_F(RoutineTest, RepeatingCallThatCancelsItselfLeavesTheOtherRoutinesStoppable) {
    RtProbe* p = MakeProbe();
    p->onTick = [](RtProbe& self) {
        // Cancels the repetition from inside its own callback, while that call is still running.
        if (self.ticks == 2) self.CancelInvoke("Tick");
    };
    p->InvokeRepeating("Tick", 0, 0.05);
    p->StartRoutine(Steps("other", 100));
    // At one call every three frames there would be time for about seven, so a count of 2 shows
    // that the cancellation held.
    Frames(20);
    EXPECT_EQ(p->ticks, 2);
    TakeCalls();

    // The other routine has most of its 100 steps left, so silence after this means that the owner
    // could still find and stop it.
    p->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());
}

} // namespace
