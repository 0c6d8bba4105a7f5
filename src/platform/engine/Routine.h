#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dp {

class Component;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind : uint8_t { Start, NextFrame, EndOfFrame, GameTime, RealTime, Until, Child };
    Kind kind = Kind::Start;
    double until = 0;                // GameTime / RealTime: resume once the clock reaches it
    int64_t frame = 0;               // never resume in the frame that started the wait
    std::function<bool()> predicate; // Until
    uint64_t child = 0;              // Child: id of the routine being awaited
};

// A routine owned by a component: a C++20 coroutine that the engine resumes once its wait is over.
//   Routine SplashRoutine() { co_await WaitSeconds(1); ... }
//   StartRoutine(SplashRoutine());
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine from another runs it as a child: the parent resumes the frame after it ends.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle;
};

// Identifies a started routine for StopRoutine; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

struct WaitAwaiter {
    RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
    double until = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// GCC 12 destroys a lambda that is a temporary inside a co_await expression twice, whatever the awaiter does
// with it; so a wait holding a callable is awaited only as a named local, and awaiting it as a temporary
// does not compile:  auto ready = WaitUntil([ad] { return !ad->isShowingAd; }); co_await ready;
class UntilWait {
public:
    explicit UntilWait(std::function<bool()> p) : predicate(std::move(p)) {}
    UntilWait(const UntilWait&) = delete;
    UntilWait& operator=(const UntilWait&) = delete;

    struct Awaiter {
        const UntilWait* wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{this}; }
    void operator co_await() && = delete;

private:
    std::function<bool()> predicate;
};

WaitAwaiter WaitSeconds(double seconds);     // game time: stands still at time scale 0
WaitAwaiter WaitRealSeconds(double seconds); // real time: runs on at time scale 0
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
UntilWait WaitUntil(std::function<bool()> predicate); // checked once a frame after the updates

} // namespace dp
