#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include "platform/engine/Engine.h"

namespace dp::sdk {

// The simulated SDKs' main-thread event delivery: every answer and event is queued and run at the start of a
// later frame, never inside the call that caused it, the way the real SDKs post to the main thread.
class SdkEvents : public EngineSystem {
public:
    // Registers with the engine on first use.
    static SdkEvents& Get();

    // Runs `event` at the start of the first frame that begins at least `delay` seconds of real time from
    // now, and never in the frame that posted it. Events due together run in the order they were posted.
    void Post(double delay, std::function<void()> event);
    void Clear();
    size_t Pending() const { return items.size(); }

    void FrameStart() override;

private:
    struct Item {
        double due;
        int64_t postedInFrame;
        uint64_t order;
        std::function<void()> event;
    };
    std::vector<Item> items;
    uint64_t nextOrder = 0;
};

} // namespace dp::sdk
