#pragma once
// What the death tests of the program's end share. The test process has
// threads of its own (Qt's, the program's workers), so each death test runs
// its statement in a fresh process that runs the test again from its start
// ("threadsafe"); the end-of-program routine the statement installs says on
// standard error that it ran, and the test matches that line.
#include <gtest/gtest.h>

#include <cstdio>

namespace test_support {

inline constexpr char kEndOfProgramRoutineRan[] = "end-of-program routine ran";

// Call in the test before its EXPECT_EXIT or EXPECT_DEATH.
inline void RunDeathTestsInFreshProcesses()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
}

// An end-of-program routine for platform::SetEndOfProgramRoutine.
inline void SayEndOfProgramRoutineRan()
{
    std::fprintf(stderr, "%s\n", kEndOfProgramRoutineRan);
}

}  // namespace test_support
