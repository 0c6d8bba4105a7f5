/*
 * Types or rolls a text onto a label, one coroutine step a frame. A start method stores the text,
 * stops the running effect, decodes the UTF-8 into whole characters in target and hands a fresh
 * routine to Launch. That order matters: the routine's first step runs inside Launch and already
 * reads target and, when rolling, the two per-character arrays. Each visible change goes through
 * Show, which encodes the characters back to UTF-8 for the label. OnEffectCompleted fires when a
 * routine reaches its end, not when StopEffect cuts it off.
 */
#include "ui_effects/TextEffect.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace dp {

// The pool that rolling draws from. A character can land only if it is in here; one outside it,
// such as é, keeps the roll going until the effect is stopped.
const std::u32string TextEffect::rollingChars =
    U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    U"-_!@#$%^&*()[]{}<>.,?;:'\"\\|/`~"
    U" \n\r\t";

namespace {

// Malformed bytes become U+FFFD, one each, so a broken text still types and never lands when rolled.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut short by the end of the text fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            ok = (n & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9, é.
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

void TextEffect::OnCreate() {
    uiText = Ref<Label>(GetComponent<Label>());
}

void TextEffect::OnStart() {
    if (!targetText.empty()) StartEffect(targetText);
}

// OnStart passes targetText itself as _value; assigning a string to itself leaves it intact.
void TextEffect::StartEffect(const std::string& _value) {
    targetText = _value;
    if (effectType == EffectType::Type)
        StartTypingEffect(_value);
    else if (effectType == EffectType::Roll)
        StartRollEffect(_value);
}

void TextEffect::StopEffect() {
    StopRoutine(effectCoroutine);
    effectCoroutine = {};
}

void TextEffect::StartTypingEffect(const std::string& _value) {
    targetText = _value;
    StopEffect();
    target = Decode(targetText);
    Launch(TypingRoutine());
}

void TextEffect::StartRollEffect(const std::string& _value) {
    targetText = _value;
    StopEffect();
    target = Decode(targetText);
    currentText.assign(target.size(), U'_');
    charReached.assign(target.size(), false);
    Launch(RollingRoutine());
}

void TextEffect::Launch(Routine routine) {
    // The first step runs at once and may complete; a subscriber starting the next effect from that notice
    // owns the handle from then on.
    const uint64_t mine = ++launches;
    const RoutineHandle handle = StartRoutine(std::move(routine));
    // If a nested launch raised launches from 1 to 2, the outer call holds 1 and leaves the newer
    // handle alone.
    if (launches == mine) effectCoroutine = handle;
}

void TextEffect::Show(const std::u32string& text) {
    if (uiText) uiText->SetText(Encode(text));
}

Routine TextEffect::TypingRoutine() {
    const std::u32string text = target;
    std::u32string typed;
    float elapsed = 0.0f;
    size_t index = 0;
    while (true) {
        // Checked before typing, so completion comes a frame after the last character; an empty
        // text completes in the first step.
        if (index >= text.size()) {
            OnEffectCompleted.Invoke();
            co_return;
        }
        elapsed += Time::unscaledDeltaTime;
        // With speed 0.05 and frames of 0.02 s, elapsed passes the limit at 0.06, so a character
        // appears every third frame.
        if (elapsed >= speed) {
            elapsed = 0.0f; // the surplus is dropped: at most one character a frame
            typed += text[index++];
            Show(typed);
        }
        co_await NextFrame();
    }
}

Routine TextEffect::RollingRoutine() {
    const int poolSize = static_cast<int>(rollingChars.size());
    while (true) {
        bool allReached = true;
        for (size_t i = 0; i < target.size() && i < currentText.size(); ++i) {
            // A landed character is no longer drawn for, so it stays put while the others roll.
            if (charReached[i]) continue;
            const char32_t drawn = rollingChars[Random::Range(0, poolSize)];
            currentText[i] = drawn;
            if (drawn == target[i])
                charReached[i] = true;
            else
                allReached = false;
        }
        Show(currentText);
        co_await NextFrame();
        // The fully landed text stays up for one frame before subscribers hear of it.
        if (allReached) {
            Show(target);
            OnEffectCompleted.Invoke();
            co_return;
        }
    }
}

void TextEffect::Describe(TypeInfo<TextEffect>& t) {
    t.Field("effectType", &TextEffect::effectType);
    t.Field("targetText", &TextEffect::targetText);
    t.Field("speed", &TextEffect::speed);
    t.Field("uiText", &TextEffect::uiText);
    t.Field("OnEffectCompleted", &TextEffect::OnEffectCompleted);
    t.Method("StartEffect", &TextEffect::StartEffect);
    t.Method("StartTypingEffect", &TextEffect::StartTypingEffect);
    t.Method("StartRollEffect", &TextEffect::StartRollEffect);
}

DP_COMPONENT(TextEffect);

} // namespace dp
