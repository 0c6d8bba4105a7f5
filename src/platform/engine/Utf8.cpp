/*
 * Checks and cuts UTF-8 one sequence at a time. Utf8SequenceLength judges the front of the text,
 * and the two other functions walk along with it, stepping a single byte where it answers 0, so
 * they advance on every round.
 */
#include "platform/engine/Utf8.h"

namespace dp {

namespace {
bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could start only overlong forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so no later read passes the end.
    if (text.size() < length || b(1) < low || b(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!Continuation(b(i))) return 0;
    return length;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t n = Utf8SequenceLength(text);
        if (n == 0) {
            // One replacement per bad byte: a cut-short E2 82 becomes two of them, which can make
            // the result longer than the input.
            out += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
        }
    }
    return out;
}

size_t Utf8PrefixLength(std::string_view text, size_t codePoints) {
    size_t bytes = 0;
    for (size_t taken = 0; taken < codePoints && bytes < text.size(); ++taken) {
        const size_t n = Utf8SequenceLength(text.substr(bytes));
        bytes += n == 0 ? 1 : n;
    }
    return bytes;
}

} // namespace dp
