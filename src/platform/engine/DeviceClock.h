#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace dp {

// The device's local date and time. Runs with the real clock, or from a set moment that then advances with
// the frames' real time (the scenario runner's --now and clock commands).
class DeviceClock {
public:
    struct DateTime {
        int year, month, day, hour, minute, second;
    };
    // Seconds since 1970-01-01 00:00:00 in local time.
    static int64_t NowLocalSeconds();
    static DateTime Now();
    static void Set(const DateTime& local);
    static void UseSystemTime();
    // "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed or not a real date.
    static std::optional<DateTime> Parse(const std::string& text);
    static std::string Format(const DateTime& t);
    static int64_t ToSeconds(const DateTime& t);
    static DateTime FromSeconds(int64_t seconds);
};

} // namespace dp
