#pragma once
// Bringing the main window back: the tray icon's left click, the tray menu's
// "显示窗口", and a later copy of the program started for the seller this
// copy already works for (platform/instance_call.h) all show it again.
//
// User-interface thread only.

// Shows the main window again (out of the tray or the task bar, to the
// front); without a main window, nothing.
void ShowMainWindow();
