#pragma once
// Whether the seller can trust the grid to be current: after every pass over
// the sold-orders list (the start of work's harvest, every watch pass), the
// last part of the status bar 状态条1 tells when the list was last read, or
// that the marketplace could not be reached, or that the sign-in has
// expired. That part never carries the program's other messages (part 1
// does). User-interface thread only.
#include "platform/text.h"

// What one pass learnt of the marketplace from its sold-orders replies.
struct MarketReach {
    bool listRead = false;  // some reply arrived whole with its paging figures
    bool signedOut = false; // some reply ended on the marketplace's login page

    // Notes one reply of the pass: `arrivedWhole` and its text, and the
    // address it finally came from after redirects.
    void Note(bool arrivedWhole, const platform::Text& reply, const platform::Text& finalAddress);
};

// The status bar's part for MarketReach.
inline constexpr int kMarketReachPart = 2;

// Shows the outcome of a pass, with the local time of `now` (seconds since
// the epoch): "上次刷新 HH:MM" when the list was read; otherwise, in red,
// "登录已失效，请重新登录" when the replies ended on the login page, else
// "无法连接市场（HH:MM），下次刷新时重试". Without the status bar, nothing.
void ShowMarketReach(const MarketReach& reach, long long now);

// The local time of `now` as "HH:MM".
platform::Text ClockText(long long now);
