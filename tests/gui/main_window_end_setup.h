#pragma once
// The surroundings of a main window whose program a test ends, as a first
// start on a machine without the marketplace: the browser pane's start
// address on a port of this machine where nothing answers and no registry
// values. Inside a death test's statement the program's end also says that
// its routine ran (end_of_program_death_test.h).
#include <cstdlib>

#include "../support/end_of_program_death_test.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "web/endpoints.h"

namespace gui_test {

inline void EnterFirstStartWithoutMarketplace()
{
    setenv("DORVAN_MARKETPLACE", "http://market.localhost:65531", 1);
    ReloadMarketplaceSetting();
    platform::SetRegistryFiles("/nonexistent/hkcu.ini", "/nonexistent/hklm.ini");
}

inline void LeaveFirstStartWithoutMarketplace()
{
    platform::SetRegistryFiles("", "");
    unsetenv("DORVAN_MARKETPLACE");
    ReloadMarketplaceSetting();
}

// Run first in the statement of a death test that ends the main window's
// program.
inline void PrepareMainWindowToEnd()
{
    EnterFirstStartWithoutMarketplace();
    platform::SetEndOfProgramRoutine(&test_support::SayEndOfProgramRoutineRan);
}

}  // namespace gui_test
