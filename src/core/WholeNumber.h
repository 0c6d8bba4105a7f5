#pragma once
#include <charconv>
#include <cstdint>
#include <string>

namespace dp {

// A whole decimal number and nothing else ("3", "-1"); false for "", "3a", " 3" or out of range.
inline bool ParseWholeNumber(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && p == end;
}

} // namespace dp
