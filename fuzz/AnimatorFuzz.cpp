// The animator state-machine reader (content/animators): any text gives a controller whose every transition
// names states and parameters it has, or a clear error; nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "platform/graphics/Animator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using dp::AnimatorController;
    std::string error;
    const auto c =
        AnimatorController::Parse("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
    if (!c) {
        if (error.empty()) std::abort(); // refused without saying why
        return 0;
    }
    if (c->states.empty() || !c->FindState(c->defaultState)) std::abort();
    for (const auto& t : c->transitions) {
        if (!c->FindState(t.to) || (t.from != "*" && !c->FindState(t.from))) std::abort();
        for (const auto& condition : t.conditions)
            if (c->FindParameter(condition.parameter) < 0) std::abort();
    }
    return 0;
}
