#pragma once
// Whether the seller can trust the grid to be current. The last part of the
// status bar 状态条1 tells it after every start of work and every refresh
// tick, judged as a whole (tick_report.h); it never carries the program's
// other messages (part 1 does). This file holds what one pass over the
// sold-orders list learnt, and how each judgement is shown.
#include "platform/text.h"

struct PageReply;

// What one pass over the sold-orders list learnt of the marketplace. The
// pass owns it and hands it on to the tick's report when it ends.
struct MarketReach {
    int pagesRead = 0;       // replies answered whose figures or list were read
    bool listWhole = true;   // every page the pass meant to read was read
    bool signedOut = false;  // some reply ended on the marketplace's login page

    // Notes one list reply; `read` tells whether its figures (page count) or
    // its list could be read from it. An unread reply does not yet make the
    // list incomplete: the pass may ask again (NoteUnreadPage).
    void NoteReply(const PageReply& reply, bool read);
    // A page (or the page count) stayed unread: the list is not whole.
    void NoteUnreadPage() { listWhole = false; }
    // Joins another pass's findings into these.
    void Add(const MarketReach& other);
};

// How a start of work or a refresh tick is shown.
enum class ReachState {
    Refreshing,      // "正在刷新…" while it runs
    Fresh,           // "上次刷新 HH:MM"
    TracesFailed,    // red: "物流查询失败，上次刷新 HH:MM"
    SignedOut,       // red: "登录已失效，请重新登录"
    Unreachable,     // red: "无法连接市场，上次刷新 HH:MM"
    ListIncomplete,  // red: "订单列表未读全，上次刷新 HH:MM"
};

// The judgement of a whole tick from its passes' findings: signed out wins,
// then a list not read at all, then a list read in part; otherwise fresh.
ReachState JudgeListPasses(const MarketReach& reach);

// The part's text for `state`; HH:MM is the local time of `lastFreshAt`
// (seconds since the epoch; below 0, "--:--").
platform::Text MarketReachText(ReachState state, long long lastFreshAt);
// Red for every state but Refreshing and Fresh.
bool MarketReachIsRed(ReachState state);
// The part's tooltip: the date and time of the last fresh tick and of the
// next refresh ("--" where there is none), and what a press does.
platform::Text MarketReachTip(ReachState state, long long lastFreshAt, long long nextRefreshAt);
// Shows all three in the part; without the status bar, nothing.
void ShowMarketReach(ReachState state, long long lastFreshAt, long long nextRefreshAt);

// The local time of `moment` as "HH:MM", or "--:--" below 0.
platform::Text ClockText(long long moment);
// The local date and time of `moment` as "YYYY-MM-DD HH:MM", or "--" below 0.
platform::Text DateTimeText(long long moment);
