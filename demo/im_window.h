#pragma once
// A stand-in for the seller's IM client: a top-level X11 window of class
// "StandardFrame" whose title is the seller's account name followed by
// " - 接待中心", the window the program waits for after opening a buyer's
// chat. The title is set as UTF-8 in both WM_NAME and _NET_WM_NAME (type
// UTF8_STRING). The window manager's close box closes the window (and the
// next contact opens it again); the marketplace goes on. All X calls happen
// on a thread of its own.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "platform/text.h"

namespace market {

// The title of the seller's reception window, in UTF-8.
std::string ReceptionWindowTitle(const platform::Text& sellerNick);

class ImReceptionWindows {
public:
    ImReceptionWindows() = default;
    ~ImReceptionWindows();
    ImReceptionWindows(const ImReceptionWindows&) = delete;
    ImReceptionWindows& operator=(const ImReceptionWindows&) = delete;

    // Opens the window for this title unless it is open already. False when
    // no display can be reached (no DISPLAY, or the server refused).
    bool Open(const std::string& titleUtf8);
    void CloseAll();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> pending_;
    std::set<std::string> opened_;
    std::thread thread_;
    bool started_ = false;
    bool displayFailed_ = false;
    bool stop_ = false;
};

}  // namespace market
