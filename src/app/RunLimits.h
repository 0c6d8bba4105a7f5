#pragma once
#include <cstdint>

namespace dp {

// The most frames one `frames` line of a scenario takes (an hour at 60 a second): the runner refuses more,
// and the recorder starts a new line there.
constexpr int64_t kMaxFramesALine = 3600 * 60;

} // namespace dp
