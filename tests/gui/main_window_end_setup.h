#pragma once
// The surroundings of a main window whose program a test ends, as a first
// start on a machine without the marketplace: the browser pane's start
// address on a port of this machine where nothing answers and no registry
// values. Inside a death test's statement the program's end also says that
// its routine ran (end_of_program_death_test.h).
#include "../support/end_of_program_death_test.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "tests/support/scoped_marketplace.h"

namespace gui_test {

// The first-start surroundings for the life of the object.
class FirstStartWithoutMarketplace {
public:
    FirstStartWithoutMarketplace()
    {
        platform::SetRegistryFiles("/nonexistent/hkcu.ini", "/nonexistent/hklm.ini");
    }
    ~FirstStartWithoutMarketplace() { platform::SetRegistryFiles("", ""); }
    FirstStartWithoutMarketplace(const FirstStartWithoutMarketplace&) = delete;
    FirstStartWithoutMarketplace& operator=(const FirstStartWithoutMarketplace&) = delete;

private:
    test_support::ScopedMarketplace marketplace_{test_support::kNothingAnswersMarketplace};
};

// Made first in the statement of a death test that ends the main window's
// program, and kept to its end: the program ends while it lives (the
// statement's process ends with it), so the surroundings stay for every
// step of the end.
class MainWindowToEnd {
public:
    MainWindowToEnd() { platform::SetEndOfProgramRoutine(&test_support::SayEndOfProgramRoutineRan); }

private:
    FirstStartWithoutMarketplace surroundings_;
};

}  // namespace gui_test
