#pragma once
// The few visual components that window-less routines (order passes, trace
// lookups, commands) talk to. The Qt layer implements them on real widgets;
// tests may put simple stand-ins in their place.
#include <cstdint>
#include <functional>

#include "platform/grid_store.h"
#include "platform/text.h"

namespace platform {

// The parts of the main window's status bar 状态条1, from the left, by the
// numbers every StatusBar call takes: the caption "当前状态" naming what the
// message part reports, the message part that carries every message of the
// program, and the last part, a button, that tells how current the order
// grid is (tracking/market_reach.h).
inline constexpr int kCaptionPart = 0;
inline constexpr int kMessagePart = 1;
inline constexpr int kMarketReachPart = 2;
inline constexpr int kStatusBarParts = 3;

// A status bar with numbered parts (part 0 is the first).
class StatusBar {
public:
    virtual ~StatusBar() = default;
    virtual void SetPartText(int part, const Text& text) = 0;
    virtual Text PartText(int part) const = 0;
    // Shows the part's text in red (255, 0, 0), or again in the bar's usual
    // colour; the text itself stays. Parts keep their colour until changed.
    // A bar without colours shows every text plainly.
    virtual void SetPartTextRed(int /*part*/, bool /*red*/) {}
    virtual bool PartTextIsRed(int /*part*/) const { return false; }
    // The tooltip of a part that has one (the last, a button); a bar without
    // tooltips ignores it.
    virtual void SetPartToolTip(int /*part*/, const Text& /*tip*/) {}
    virtual Text PartToolTip(int /*part*/) const { return Text(); }

    // The last part pressed (it is a button: clicked, or pressed from the
    // keyboard); run on the user-interface thread.
    std::function<void()> OnLastPartPressed;
};

// A window timer: a tick fires every interval while the interval is above 0;
// writing 0 stops it, writing a positive interval starts it afresh.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
};

enum class BalloonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

// What a balloon is about: the tray icon gives it back with a click on the
// balloon, or on the desktop notification shown in its place. A desktop
// notification about a row's update, or about the sign-in's expiry,
// replaces the program's previous notification of the same topic.
enum class BalloonTopic { Notice, RowUpdate, SignInExpiry };
struct BalloonSubject {
    BalloonTopic topic = BalloonTopic::Notice;
    RowId row = kNoRow;  // the updated row (RowUpdate)
};

// The notification-area icon.
class TrayIcon {
public:
    virtual ~TrayIcon() = default;
    // A tray balloon shows for `milliseconds`; a desktop notification shown
    // in its place about a row's update or the expiry stays until the user
    // clicks or closes it.
    virtual void ShowBalloon(const Text& title, const Text& text, BalloonIcon icon, int milliseconds,
                             const BalloonSubject& subject) = 0;
    virtual void SetTip(const Text& tip) = 0;
    virtual Text Tip() const = 0;
    // Icon as the bytes of a Windows .ico file.
    virtual void SetIconBytes(const ByteArray& icoFile) = 0;
    // False on a desktop without a notification area: the icon, and a
    // window hidden to it, cannot be seen there.
    virtual bool NotificationAreaExists() const = 0;

    // The left or the right mouse button released over the icon; run on the
    // user-interface thread.
    std::function<void()> OnLeftButtonUp;
    std::function<void()> OnRightButtonUp;
    // A balloon clicked (or the desktop notification shown in its place),
    // with the subject it was shown with; run on the user-interface thread.
    std::function<void(const BalloonSubject&)> OnBalloonClicked;
    // The notification area that was there went away (its host ended);
    // run on the user-interface thread.
    std::function<void()> OnNotificationAreaGone;
};

}  // namespace platform
