/*
 * Runs coroutines as a frame-based scheduler. An awaiter records in the coroutine's promise what
 * it waits for, and ResumePass checks those records and resumes the routines that are due. Ending
 * or stopping a routine only marks its entry and wakes a waiting parent; CompactRoutines later
 * destroys the coroutine and removes the entry. That delay keeps list indexes valid while routines
 * start and stop each other.
 */
#include <algorithm>
#include "platform/engine/EngineInternal.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp {

namespace {
// The pointer goes into the vector, so it must not be used after a routine has been started, which
// may reallocate the list.
RoutineEntry* FindEntry(std::vector<RoutineEntry>& list, uint64_t id) {
    for (auto& e : list)
        if (e.id == id) return &e;
    return nullptr;
}
} // namespace

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    // Clears the previous wait as a whole, so no old predicate or child id lingers.
    w = RoutineWait{};
    w.kind = kind;
    w.until = until;
    w.frame = Time::frameCount;
}

// The routine keeps its own copy, so the named wait may be awaited again.
void UntilWait::Awaiter::await_suspend(Routine::Handle h) {
    RoutineWait& w = h.promise().wait;
    w = RoutineWait{};
    w.kind = RoutineWait::Kind::Until;
    w.predicate = wait->predicate;
    w.frame = Time::frameCount;
}

WaitAwaiter WaitSeconds(double seconds) {
    // The deadline is fixed when this is called, not when it is awaited: at time 10,
    // WaitSeconds(1.5) ends at 11.5.
    return WaitAwaiter{RoutineWait::Kind::GameTime, Time::time + seconds};
}

WaitAwaiter WaitRealSeconds(double seconds) {
    return WaitAwaiter{RoutineWait::Kind::RealTime, Time::realtimeSinceStartup + seconds};
}

WaitAwaiter NextFrame() {
    return WaitAwaiter{RoutineWait::Kind::NextFrame};
}

WaitAwaiter EndOfFrame() {
    return WaitAwaiter{RoutineWait::Kind::EndOfFrame};
}

UntilWait WaitUntil(std::function<bool()> predicate) {
    return UntilWait(std::move(predicate));
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    auto& in = Engine::Get().internal();
    RoutineEntry* p = in.routineStack.empty() ? nullptr : FindEntry(in.routines, in.routineStack.back());
    if (!p) { // awaited outside the scheduler: nothing to run it on
        child.destroy();
        child = {};
        return false;
    }
    // Copied out now, because Start appends to the list and can leave p dangling.
    Component* owner = p->owner;
    const uint64_t parentId = p->id;
    childId = in.Start(std::exchange(child, {}), owner, parentId);
    RoutineEntry* c = FindEntry(in.routines, childId);
    // The child already ran up to its first wait inside Start. If it ended there, returning false
    // lets the parent continue at once; a Child wait set now would never be woken.
    if (!c || c->finished) return false;
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    w.child = childId;
    parent.promise().wait = std::move(w);
    return true;
}

// Runs the routine up to its first wait before returning. The owner must not be null, and its
// count raised here is lowered again by Finish.
uint64_t Engine::Internal::Start(Routine::Handle h, Component* owner, uint64_t parent) {
    RoutineEntry e;
    e.id = nextRoutineId++;
    e.parent = parent;
    e.handle = h;
    e.owner = owner;
    e.ownerLife = owner->LifeBlock();
    owner->liveRoutines++;
    routines.push_back(std::move(e));
    // Read before Resume, which may append more routines and change back().
    const uint64_t id = routines.back().id;
    Resume(routines.size() - 1);
    return id;
}

void Engine::Internal::Resume(size_t index) {
    const uint64_t id = routines[index].id;
    auto h = routines[index].handle;
    routines[index].running = true;
    routineStack.push_back(id);
    // Exceptions from the body are stored by the promise rather than thrown here, so the pop below
    // still happens. The final suspend keeps the promise readable afterwards.
    h.resume();
    routineStack.pop_back();
    // Routines started meanwhile were appended; compaction waits until nothing runs, so the index holds.
    RoutineEntry& e = routines[index];
    e.running = false;
    // A routine stopped while it ran (it cancelled itself, or its object went inactive) was finished by the
    // stop already; finishing it twice would miscount its owner's live routines.
    const bool stoppedMeanwhile = e.finished;
    if (auto err = h.promise().error) {
        h.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& ex) {
            std::string who = e.ownerLife->target ? e.owner->gameObject()->Path() + " " + e.owner->TypeName()
                                                  : std::string("destroyed component");
            Log::Error("Routine of " + who + " failed: " + ex.what());
        }
        e.finished = true;
    }
    if (h.done()) e.finished = true;
    if (e.finished && !stoppedMeanwhile) Finish(e);
}

// Call once per entry, with finished already set. A parent waiting on this child gets a NextFrame
// wait stamped with the current frame: a child ending in frame 12 lets it go on in frame 13.
void Engine::Internal::Finish(RoutineEntry& e) {
    if (e.handle && e.ownerLife->target && e.owner->liveRoutines) e.owner->liveRoutines--;
    routinesHaveFinished = true;
    if (!e.parent) return;
    if (RoutineEntry* p = FindEntry(routines, e.parent); p && !p->finished) {
        auto& w = p->handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Child && w.child == e.id) {
            w.kind = RoutineWait::Kind::NextFrame;
            w.frame = Time::frameCount;
        }
    }
}

void Engine::Internal::ResumePass(bool endOfFrame) {
    const int64_t frame = Time::frameCount;
    // Routines started during the pass lie beyond n; they have already had their first run in
    // Start.
    const size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines[i];
        if (e.finished || e.running) continue;
        // Finish can be skipped: there is no owner count left to lower, and a parent awaiting this
        // child has the same owner, so it is dropped the same way.
        if (!e.ownerLife->target) {
            e.finished = true;
            routinesHaveFinished = true;
            continue;
        }
        const RoutineWait& w = e.handle.promise().wait;
        bool ready = false;
        using K = RoutineWait::Kind;
        if (endOfFrame) {
            // The frame stamp is ignored here, so a wait begun during the updates ends in the same
            // frame.
            ready = w.kind == K::EndOfFrame;
        } else if (w.frame < frame) {
            switch (w.kind) {
            case K::NextFrame:
                ready = true;
                break;
            case K::GameTime:
                // The small tolerance absorbs rounding in a summed clock: ten steps of 0.1 give
                // 0.9999999999999999, which should still reach 1.
                ready = Time::time + 1e-7 >= w.until;
                break;
            case K::RealTime:
                ready = Time::realtimeSinceStartup + 1e-7 >= w.until;
                break;
            case K::Until:
                try {
                    ready = w.predicate();
                } catch (const std::exception& ex) {
                    Log::Error(std::string("Routine wait condition failed: ") + ex.what());
                    e.finished = true;
                    Finish(e);
                }
                break;
            // Child waits are ended by Finish, and EndOfFrame waits by the other pass.
            default:
                break;
            }
        }
        if (ready) Resume(i);
    }
}

// Only marks entries, so a routine may stop itself while running. Its children stop with it, level
// by level; they can't wake it because it is marked first. A parent awaiting it carries on next
// frame.
void Engine::Internal::StopRoutine(uint64_t id) {
    RoutineEntry* e = FindEntry(routines, id);
    if (!e || e->finished) return;
    e->finished = true;
    Finish(*e);
    std::vector<uint64_t> children;
    for (auto& c : routines)
        if (c.parent == id && !c.finished) children.push_back(c.id);
    for (uint64_t c : children)
        StopRoutine(c);
}

void Engine::Internal::StopOwnedBy(Component* owner) {
    if (!owner->liveRoutines) return;
    // Children need no separate step, since awaited ones share their parent's owner and match here
    // too.
    for (auto& e : routines)
        if (e.owner == owner && !e.finished) {
            e.finished = true;
            Finish(e);
        }
    owner->liveRoutines = 0;
}

void Engine::Internal::CompactRoutines() {
    // Resume holds an index into the list while a routine runs, so nothing may be removed until
    // the stack is empty.
    if (!routinesHaveFinished || !routineStack.empty()) return;
    std::erase_if(routines, [](RoutineEntry& e) {
        if (!e.finished || e.running) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    routinesHaveFinished = false;
}

} // namespace dp
