#pragma once
// What the main window hands the window-less routines once it is built: the
// browser pane 超文本浏览框1 with the login page driver's handlers, the
// controls of the sign-in (caption and icon, grid view, picture box, labels,
// order search box, drawing board), the refresh timer's tick, and, when
// DORVAN_STATE_DUMP asks for it, the state dump (state_dump.h).
class MainWindow;

// Sets the program-wide control values to the controls of `window`.
void PublishWindowControls(MainWindow& window);
// Clears the values that still name controls of `window`; call before its
// controls go.
void WithdrawWindowControls(MainWindow& window);
