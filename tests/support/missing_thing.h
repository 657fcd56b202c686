#pragma once
// A test that cannot run for want of something on the machine (a display, a
// tool, a service, a library) says so with
//
//     if (!HaveDisplay()) SKIP_FOR_MISSING() << "needs an X display";
//
// in a test body or a fixture's SetUp, as with GTEST_SKIP(). It is skipped
// where such a thing may be missing (a developer's machine without the test
// tools), and it fails when the environment variable DORVAN_TESTS_MUST_RUN is
// set to anything but "" or "0": scripts/test sets it, so that where the whole
// suite runs every test runs. Tests that are skipped by design (a copy that
// runs on a desktop of its own, the screenshot run, the tests that need
// root) use GTEST_SKIP() itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace test_support {

inline bool TestsMustRun()
{
    const char* value = std::getenv("DORVAN_TESTS_MUST_RUN");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

inline ::testing::TestPartResult::Type MissingThingResult()
{
    return TestsMustRun() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

// Comes before the test's own words in the failure.
inline const char* MissingThingPreamble()
{
    constexpr const char* kMustRun =
        "DORVAN_TESTS_MUST_RUN is set, and this test lacks what it needs (ctest runs it on a display of "
        "its own, scripts/install-deps installs the tools):";
    return TestsMustRun() ? kMustRun : "";
}

}  // namespace test_support

// Returns from the current function, as GTEST_SKIP() and FAIL() do; a message
// may follow with <<.
#define SKIP_FOR_MISSING() \
    return GTEST_MESSAGE_(::test_support::MissingThingPreamble(), ::test_support::MissingThingResult())
