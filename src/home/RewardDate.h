#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "platform/engine/DeviceClock.h"

namespace dp {

// The daily rewards' calendar arithmetic on the device's local dates: "yyyyMMdd" day stamps, and the packed
// 64-bit date-time the record keeps (bit 63 set for local time, the low 62 bits the instant in UTC as
// 100-nanosecond ticks since 0001-01-01).
class RewardDate {
public:
    // Today's local date as days since 1970-01-01.
    static int64_t Today();
    // "yyyyMMdd" of a day number.
    static std::string Format(int64_t day);
    // Exactly eight digits naming a real date; nullopt otherwise.
    static std::optional<int64_t> ParseDay(const std::string& text);
    // A reward is due when nothing was claimed yet, or the last claim's day stamp lies a whole calendar day
    // or more before today. A broken stamp is not due, and a future one (the clock turned back) waits until
    // it has passed.
    static bool Due(const std::string& lastClaim);

    // Whether a claim on `day` can be kept: its "yyyyMMdd" stamp and the packed moment of the next midnight
    // both fit their forms, which end with the year 9999.
    static bool CanStoreClaimOn(int64_t day);

    // Local seconds since 1970 to the packed form and back, with the device's current UTC offset.
    static int64_t Pack(int64_t localSeconds);
    static int64_t Unpack(int64_t packed);
    // Seconds local time is ahead of UTC now.
    static int64_t UtcOffsetSeconds();
};

} // namespace dp
