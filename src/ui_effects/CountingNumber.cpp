#include "ui_effects/CountingNumber.h"
#include <algorithm>
#include <cmath>
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace dp {

std::string CountingNumber::Text(int64_t value) {
    const bool negative = value < 0;
    // Past int64's low end the magnitude would not fit; nothing the game holds comes near it.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : uint64_t(value);
    std::string digits;
    if (magnitude < 1000000) {
        digits = std::to_string(magnitude);
    } else {
        const bool billions = magnitude >= 1000000000;
        const uint64_t tenths = magnitude / (billions ? 100000000 : 100000);
        digits = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (billions ? "B" : "M");
    }
    return (negative ? "-" : "") + digits;
}

void CountingNumber::ShowOn(Label* text, int64_t value, bool counted) {
    if (!text) return;
    if (auto* number = text->GetComponent<CountingNumber>()) {
        counted ? number->CountTo(value) : number->Show(value);
        return;
    }
    text->SetText(std::to_string(value));
}

void CountingNumber::OnCreate() {
    if (!label) label = Ref<Label>(GetComponent<Label>());
}

void CountingNumber::Show(int64_t value) {
    counting = false;
    from = target = value;
    Write(value);
}

void CountingNumber::CountTo(int64_t value) {
    if (value == target) return; // shown already, or on its way there
    if (value == shown || countSeconds <= 0.0f || !isActiveAndEnabled()) {
        Show(value);
        return;
    }
    from = shown; // a new count sets off from the number on screen, not from where the last one was going
    target = value;
    elapsed = 0.0f;
    counting = true;
    (target > from ? onRise : onFall).Invoke();
}

void CountingNumber::OnUpdate() {
    if (!counting) return;
    elapsed += Time::unscaledDeltaTime;
    const float t = std::clamp(elapsed / countSeconds, 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (t >= 1.0f) {
        Show(target);
        return;
    }
    Write(from + static_cast<int64_t>(std::llround(double(target - from) * eased)));
}

void CountingNumber::OnDisable() {
    if (counting) Show(target);
}

void CountingNumber::Write(int64_t value) {
    shown = value;
    // Asked to show a number before its own creation call (a parent's OnEnable comes first).
    if (!label) label = Ref<Label>(GetComponent<Label>());
    if (!label) return;
    const std::string text = prefix + Text(value);
    if (label->text != text) label->SetText(text);
}

void CountingNumber::Describe(TypeInfo<CountingNumber>& t) {
    t.Field("label", &CountingNumber::label);
    t.Field("prefix", &CountingNumber::prefix);
    t.Field("countSeconds", &CountingNumber::countSeconds);
    t.Field("onRise", &CountingNumber::onRise);
    t.Field("onFall", &CountingNumber::onFall);
}

DP_COMPONENT(CountingNumber);

} // namespace dp
