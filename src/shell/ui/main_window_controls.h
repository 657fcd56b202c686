#pragma once
// The one place where the main window's controls become the program-wide
// control values (program_values.h) and stop being them: the window, the
// order grid, the status bar, the timers, the tray icon, the browser pane
// 超文本浏览框1 with the login page driver's handlers, and the controls of
// the title bar that the start of work dresses and shows. Publishing also
// makes the window the owner of the program's dialogs, gives the refresh
// timer its tick and, when DORVAN_STATE_DUMP asks for it, starts the state
// dump (state_dump.h).
class MainWindow;

// Sets the program-wide control values to the controls of `window`.
void PublishWindowControls(MainWindow& window);
// Clears the values that still name controls of `window`; call before its
// controls go.
void WithdrawWindowControls(MainWindow& window);
