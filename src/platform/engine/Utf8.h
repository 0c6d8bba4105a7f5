#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace dp {

// Length of the well-formed UTF-8 sequence that starts `text` (1 to 4 bytes), or 0 when its first byte does
// not start one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view text);

// The text as valid UTF-8: every byte that is not part of a well-formed sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// Bytes taken by the first `codePoints` characters of the text (all of it when it is shorter), so a cut never
// splits a character. A stray byte counts as one character.
size_t Utf8PrefixLength(std::string_view text, size_t codePoints);

} // namespace dp
