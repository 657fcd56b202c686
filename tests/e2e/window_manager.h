#pragma once
// A window manager for the tests whose behaviour needs one (minimising into
// a task bar, the focus given to windows, the urgency of a window): openbox
// on the test's display, with what it tells about the windows it manages.
#include <string>

#include "e2e_support.h"

namespace e2e {

// What this file needs; empty when all is there, otherwise what is missing
// (for a skip message).
std::string MissingWindowManagerTools();

class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager() { Stop(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts openbox and waits until it manages the screen, as it tells in
    // the root window's _NET_SUPPORTING_WM_CHECK. False when another window
    // manager runs already, or openbox ended or did not get there within
    // the start timeout.
    bool Start(const TempFolder& folder);
    void Stop() { process_.Stop(); }

private:
    ChildProcess process_;
};

// The window that has the keyboard focus (with or without a window
// manager); 0 when none has.
unsigned long FocusedWindow();
// Whether `window` asks for the user's attention: the urgency flag of its
// WM_HINTS, or _NET_WM_STATE_DEMANDS_ATTENTION in its _NET_WM_STATE.
bool AsksForAttention(unsigned long window);

}  // namespace e2e
