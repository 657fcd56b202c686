#include "tracking/market_reach.h"

#include <ctime>

#include "common/program_values.h"
#include "tracking/tracking_texts.h"
#include "web/fetch_page.h"

void MarketReach::NoteReply(const PageReply& reply, bool read)
{
    const ReplyVerdict verdict = VerdictOf(reply);
    if (verdict == ReplyVerdict::SignedOut) signedOut = true;
    if (verdict == ReplyVerdict::Answered && read) ++pagesRead;
}

void MarketReach::Add(const MarketReach& other)
{
    pagesRead += other.pagesRead;
    listWhole = listWhole && other.listWhole;
    signedOut = signedOut || other.signedOut;
}

ReachState JudgeListPasses(const MarketReach& reach)
{
    if (reach.signedOut) return ReachState::SignedOut;
    if (reach.pagesRead == 0) return ReachState::Unreachable;
    if (!reach.listWhole) return ReachState::ListIncomplete;
    return ReachState::Fresh;
}

namespace {

platform::Text LocalTimeText(long long moment, const char* format, const char* none)
{
    if (moment < 0) return none;
    const std::time_t seconds = static_cast<std::time_t>(moment);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return none;
    char text[32] = {};
    if (std::strftime(text, sizeof text, format, &local) == 0) return none;
    return text;
}

}  // namespace

platform::Text ClockText(long long moment)
{
    return LocalTimeText(moment, "%H:%M", "--:--");
}

platform::Text DateTimeText(long long moment)
{
    return LocalTimeText(moment, "%Y-%m-%d %H:%M", "--");
}

platform::Text MarketReachText(ReachState state, long long lastFreshAt)
{
    const platform::Text at = ClockText(lastFreshAt);
    switch (state) {
    case ReachState::Refreshing: return texts::kRefreshing;
    case ReachState::Fresh: return texts::kLastRefreshPrefix + at;
    case ReachState::TracesFailed: return texts::kTracesFailedPrefix + at;
    case ReachState::SignedOut: return texts::kSignInExpired;
    case ReachState::Unreachable: return texts::kMarketUnreachablePrefix + at;
    case ReachState::ListIncomplete: return texts::kListIncompletePrefix + at;
    }
    return platform::Text();
}

bool MarketReachIsRed(ReachState state)
{
    return state != ReachState::Refreshing && state != ReachState::Fresh;
}

platform::Text MarketReachTip(ReachState state, long long lastFreshAt, long long nextRefreshAt)
{
    return texts::kTipLastRefresh + DateTimeText(lastFreshAt) + "\n" + texts::kTipNextRefresh +
           DateTimeText(nextRefreshAt) + "\n" +
           (state == ReachState::SignedOut ? texts::kTipSignInAgain : texts::kTipRefreshNow);
}

void ShowMarketReach(ReachState state, long long lastFreshAt, long long nextRefreshAt)
{
    if (状态条1 == nullptr) return;
    状态条1->SetPartText(platform::kMarketReachPart, MarketReachText(state, lastFreshAt));
    状态条1->SetPartTextRed(platform::kMarketReachPart, MarketReachIsRed(state));
    状态条1->SetPartToolTip(platform::kMarketReachPart, MarketReachTip(state, lastFreshAt, nextRefreshAt));
}
