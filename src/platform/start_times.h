#pragma once
// Time stamps of the program's start, for finding out where its start spends
// its time. With DORVAN_START_TIMES set (to anything but empty) each mark
// prints "dorvan start <stage> <seconds>" on standard error, the seconds
// read from the monotonic clock (CLOCK_MONOTONIC, the clock a timing script
// reads as well); otherwise a mark costs one test of a remembered flag.
namespace platform {

bool StartTimesWanted();
// `stage` is one word, such as "main-entered".
void MarkStartStage(const char* stage);

}  // namespace platform
