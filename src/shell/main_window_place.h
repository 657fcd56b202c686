#pragma once
// Where the main window opens and how large it is. The window is 1200 x 752
// unless the seller gives it another size; it is never smaller than 900 x 480
// (the title bar's two groups side by side, a few grid rows) unless the
// screen is. Every place it is given at start lies inside the work area of
// its screen (the part no panel covers), made as large as that area allows
// where it does not fit.
//
// The seller's last place is kept from one run to the next under the current
// user in the registry: key "Software\Dorvan\MainWindow", REG_DWORD values
// "Left", "Top", "Width", "Height" (the window's place when not maximised,
// in the screen's coordinates; negative places as their 32-bit pattern) and
// "Maximised" (1 or 0). Plain values and registry calls only; used on the
// user-interface thread.
#include <optional>

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

struct MainWindowPlace {
    WindowRect normal;
    bool maximised = false;

    bool operator==(const MainWindowPlace&) const = default;
};

inline constexpr int kMainWindowWidth = 1200;
inline constexpr int kMainWindowHeight = 752;
inline constexpr int kMainWindowMinimumWidth = 900;
inline constexpr int kMainWindowMinimumHeight = 480;

// The smallest size the window may take in `area`: 900 x 480, or the area's
// own size where that is smaller (its left and top are 0).
WindowRect MinimumSizeIn(const WindowRect& area);

// `wanted` made to lie wholly inside `area`: its size brought within the
// minimum and the area's size, then moved the least way that puts it inside.
// An empty area (no screen known) gives `wanted` unchanged.
WindowRect FitInArea(const WindowRect& wanted, const WindowRect& area);

// 1200 x 752 centred in `area`, made as large as the area allows where that
// does not fit.
WindowRect DefaultPlaceIn(const WindowRect& area);

// The place kept last; none when no whole place is kept (a value missing,
// a width or height outside 1 to 16384).
std::optional<MainWindowPlace> KeptMainWindowPlace();

// Keeps `place` for the next start; failed writes are not reported.
void KeepMainWindowPlace(const MainWindowPlace& place);
