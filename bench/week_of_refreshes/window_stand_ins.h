#pragma once
// The main window's controls for a run without a window that lasts a week:
// the grid given, and a status bar, refresh timer and tray icon that keep
// only their present state (nothing recorded, so that they do not grow).
#include "platform/grid.h"

namespace week_bench {

// Publishes `grid` and the stand-ins as the main window's controls; they
// live as long as the process.
void InstallWindowStandIns(platform::Grid* grid);

}  // namespace week_bench
