#include "platform/sdk/SdkEvents.h"
#include <algorithm>
#include "platform/engine/Time.h"

namespace dp::sdk {

SdkEvents& SdkEvents::Get() {
    static SdkEvents* events = [] {
        auto* e = new SdkEvents(); // lives for the process: the engine keeps a pointer to it
        Engine::Get().AddSystem(e);
        return e;
    }();
    return *events;
}

void SdkEvents::Post(double delay, std::function<void()> event) {
    items.push_back(
        {Time::realtimeSinceStartup + std::max(0.0, delay), Time::frameCount, nextOrder++, std::move(event)});
}

void SdkEvents::Clear() {
    items.clear();
}

void SdkEvents::FrameStart() {
    // Frames of 1/60 s do not add up exactly; a hair's tolerance keeps "0.5 s later" on frame 30.
    const double now = Time::realtimeSinceStartup + 1e-9;
    std::vector<Item> due;
    std::erase_if(items, [&](Item& item) {
        if (item.due > now || item.postedInFrame >= Time::frameCount) return false;
        due.push_back(std::move(item));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Item& item : due)
        Engine::Guard("an SDK event", item.event);
}

} // namespace dp::sdk
