/*
 * Converts between day numbers, eight-digit day stamps and packed 64-bit moments, and decides from
 * them whether a daily reward is due. Day numbers come from local seconds divided by 86400, so
 * claims are compared by calendar day and not by hours passed. Pack and Unpack mirror each other
 * and must change together.
 */
#include "home/RewardDate.h"
#include <cstdio>
#include <ctime>

namespace dp {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kEpochTicks = 621'355'968'000'000'000; // 1970-01-01 counted from 0001-01-01
constexpr uint64_t kLocalKind = 1ull << 63;
constexpr uint64_t kUtcKind = 1ull << 62;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
constexpr uint64_t kTicksMask = kTicksCeiling - 1;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

// Floor division, so instants before 1970 land in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division rounds towards zero: -1 / 86400 is 0 with remainder -1. The signs differ, so
    // 1 is taken off and the result is day -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

int64_t RewardDate::Today() {
    return FloorDiv(DeviceClock::NowLocalSeconds(), 86400);
}

std::string RewardDate::Format(int64_t day) {
    const DeviceClock::DateTime t = DeviceClock::FromSeconds(day * 86400);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    return buf;
}

std::optional<int64_t> RewardDate::ParseDay(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const std::string iso =
        text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2) + "T00:00:00";
    const auto t = DeviceClock::Parse(iso);
    if (!t) return std::nullopt;
    return DeviceClock::ToSeconds(*t) / 86400;
}

bool RewardDate::Due(const std::string& lastClaim) {
    if (lastClaim.empty()) return true;
    const auto last = ParseDay(lastClaim);
    return last && Today() - *last >= 1;
}

bool RewardDate::CanStoreClaimOn(int64_t day) {
    // The round trip rejects a year beyond 9999: it prints five digits, and ParseDay refuses the
    // longer stamp.
    if (ParseDay(Format(day)) != day) return false;
    const int64_t utc = (day + 1) * 86400 - UtcOffsetSeconds();
    const int64_t first = -kEpochTicks / kTicksPerSecond, last = (kMaxTicks - kEpochTicks) / kTicksPerSecond;
    return utc >= first && utc <= last;
}

int64_t RewardDate::UtcOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

int64_t RewardDate::Pack(int64_t localSeconds) {
    int64_t ticks = (localSeconds - UtcOffsetSeconds()) * kTicksPerSecond + kEpochTicks;
    // Local midnight of 0001-01-01 at one hour ahead of UTC gives -36,000,000,000 ticks. Adding
    // 2^62 makes that fit the low 62 bits; Unpack finds it above kMaxTicks and subtracts the same
    // amount.
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalKind);
}

int64_t RewardDate::Unpack(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    const bool local = (bits & kLocalKind) != 0;
    const bool utc = !local && (bits & kUtcKind) != 0;
    if (local && ticks > kMaxTicks) ticks -= kTicksCeiling; // a wrapped negative instant
    int64_t seconds = FloorDiv(ticks - kEpochTicks, kTicksPerSecond);
    // Local and UTC instants are kept in UTC; an unspecified one is taken as it stands.
    if (local || utc) seconds += UtcOffsetSeconds();
    return seconds;
}

} // namespace dp
