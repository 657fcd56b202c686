// The 2-day rule on the trace service's time texts.
#include <gtest/gtest.h>

#include <ctime>

#include "tracking/trace_age.h"

namespace {

std::string LocalTimeText(std::time_t moment)
{
    char buffer[32];
    std::tm parts{};
    localtime_r(&moment, &parts);
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

TEST(TraceAge, TwoDaysExactlyIsNotOldTwoDaysAndOneSecondIs)
{
    const std::time_t now = std::time(nullptr);
    const struct {
        std::time_t eventAgo;
        bool old;
    } cases[] = {
        {0, false},         {2 * 86400 - 1, false}, {2 * 86400, false}, {2 * 86400 + 1, true},
        {30 * 86400, true}, {-86400, false},  // an event in the future
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOverTwoDaysOld(LocalTimeText(now - c.eventAgo), now), c.old) << c.eventAgo;
}

TEST(TraceAge, UnreadableTimesCountAsTheEarliestDate)
{
    const std::time_t now = std::time(nullptr);
    for (const char* text : {"", "yesterday", "2026-13-01 10:00:00", "2026-01-01 25:00:00",
                             "2026-01-01 10:00:00x", "2026-01/01", "\xD2\xD1"})
        EXPECT_TRUE(IsOverTwoDaysOld(text, now)) << text;
    const std::time_t moment = ReadEventTime("2026-12-12 08:30:00");
    EXPECT_EQ(ReadEventTime("2026/12/12 08:30:00"), moment);
    EXPECT_EQ(ReadEventTime("2026-12-12 08:30"), moment);
    EXPECT_EQ(LocalTimeText(moment), "2026-12-12 08:30:00");
}

}  // namespace
