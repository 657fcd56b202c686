#pragma once
// The 2-day rule: a parcel still "运送中" or "已发货" whose latest event is
// more than two days old is shown red.
#include <ctime>

#include "platform/text.h"

// Reads an event time as the trace service writes it ("YYYY-MM-DD HH:MM:SS",
// local time; "/" between the date's parts, or no seconds or no time, are
// read too). An unreadable text gives the earliest possible time.
std::time_t ReadEventTime(const platform::Text& timeText);
// now minus the event time in days, minus 2, greater than 0.0000001.
bool IsOverTwoDaysOld(const platform::Text& timeText, std::time_t now);
