#pragma once
// What Alt+F4 or a task bar's close sends a window: the window manager's
// WM_DELETE_WINDOW request, sent over a display connection of the test's own.
class QWidget;

namespace gui_test {

// Sends the request to `window`'s X window; false when the display cannot be
// opened.
bool SendWindowManagerClose(QWidget* window);

}  // namespace gui_test
