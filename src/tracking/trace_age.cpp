#include "tracking/trace_age.h"

#include <cstdio>
#include <limits>

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kAgeLimitDays = 2.0;
constexpr double kTolerance = 0.0000001;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

}  // namespace

std::time_t ReadEventTime(const platform::Text& timeText)
{
    constexpr std::time_t kEarliest = std::numeric_limits<std::time_t>::min();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char dateSeparator = 0, dateSeparator2 = 0;
    int consumed = 0;
    int fields = std::sscanf(timeText.c_str(), "%4d%c%2d%c%2d%n", &year, &dateSeparator, &month,
                             &dateSeparator2, &day, &consumed);
    if (fields < 5 || dateSeparator != dateSeparator2 || (dateSeparator != '-' && dateSeparator != '/'))
        return kEarliest;
    const char* rest = timeText.c_str() + consumed;
    if (*rest != '\0') {
        int restConsumed = 0;
        int timeFields =
            std::sscanf(rest, " %2d:%2d%n:%2d%n", &hour, &minute, &restConsumed, &second, &restConsumed);
        if (timeFields < 2 || rest[restConsumed] != '\0') return kEarliest;
    }
    if (!InRange(year, 1970, 9999) || !InRange(month, 1, 12) || !InRange(day, 1, 31) ||
        !InRange(hour, 0, 23) || !InRange(minute, 0, 59) || !InRange(second, 0, 60))
        return kEarliest;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    std::time_t moment = std::mktime(&parts);
    return moment == static_cast<std::time_t>(-1) ? kEarliest : moment;
}

bool IsOverTwoDaysOld(const platform::Text& timeText, std::time_t now)
{
    std::time_t moment = ReadEventTime(timeText);
    if (moment == std::numeric_limits<std::time_t>::min()) return true;
    double ageDays = std::difftime(now, moment) / kSecondsPerDay;
    return ageDays - kAgeLimitDays > kTolerance;
}
