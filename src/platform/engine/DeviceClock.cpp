/*
 * Gives the local date and time either from the system or from a moment fixed by Set(). Both
 * sources are reduced to a count of local seconds since 1970, and ToSeconds() and FromSeconds()
 * convert between that count and calendar fields with plain integer arithmetic. Parse() leans on
 * the same pair to reject dates that do not exist.
 */
#include "platform/engine/DeviceClock.h"
#include <cstdio>
#include <ctime>
#include "platform/engine/Time.h"

namespace dp {

namespace {
struct ClockState {
    bool fixed = false;
    int64_t base = 0;      // local seconds at the moment it was set
    double realAtBase = 0; // realtimeSinceStartup then
};
ClockState& State() {
    static ClockState s;
    return s;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1970-01-01,
    // which therefore comes out as 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
} // namespace

int64_t DeviceClock::ToSeconds(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

DeviceClock::DateTime DeviceClock::FromSeconds(int64_t s) {
    // Rounds down so that the remainder is not negative: -1 gives day -1 and 86399 seconds, which
    // is 23:59:59 on 1969-12-31.
    int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    int64_t rem = s - days * 86400;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365. Day 0 has doe 135080, so (135080 - 92 + 3 -
    // 0) / 365 = 369, which with era 4 and the January carry below makes 1970.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    return DateTime{static_cast<int>(y),
                    static_cast<int>(m),
                    static_cast<int>(d),
                    static_cast<int>(rem / 3600),
                    static_cast<int>(rem % 3600 / 60),
                    static_cast<int>(rem % 60)};
}

int64_t DeviceClock::NowLocalSeconds() {
    const ClockState& s = State();
    // Frame() advances this real time, so a set clock stands still within a frame and ignores the
    // time scale.
    if (s.fixed) return s.base + static_cast<int64_t>(Time::realtimeSinceStartup - s.realAtBase);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ToSeconds(DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec});
}

DeviceClock::DateTime DeviceClock::Now() {
    return FromSeconds(NowLocalSeconds());
}

void DeviceClock::Set(const DateTime& local) {
    State() = ClockState{true, ToSeconds(local), Time::realtimeSinceStartup};
}

void DeviceClock::UseSystemTime() {
    State() = ClockState{};
}

std::optional<DeviceClock::DateTime> DeviceClock::Parse(const std::string& text) {
    DateTime t{};
    char tail = 0;
    // The trailing %c would count as a seventh conversion, so exactly six means nothing followed
    // the seconds.
    if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day,
                                         &t.hour, &t.minute, &t.second, &tail) != 6)
        return std::nullopt;
    // Days above 31 pass here and fall to the round trip below.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    // The day must exist in that month: a round trip through seconds catches 31 April or 29 February 2027.
    DateTime back = FromSeconds(ToSeconds(t));
    if (back.day != t.day || back.month != t.month) return std::nullopt;
    return t;
}

std::string DeviceClock::Format(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

} // namespace dp
