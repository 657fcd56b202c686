#include "tracking/tick_report.h"

#include <ctime>
#include <memory>
#include <mutex>

#include "common/program_values.h"
#include "platform/cookie_jar.h"
#include "tracking/market_reach.h"
#include "tracking/refresh_timer.h"
#include "tracking/trace_queue.h"
#include "tracking/tracking_texts.h"

namespace {

constexpr int kExpiryBalloonMs = 3000;

// The report's state. The user-interface thread owns it; the mutex only
// covers the batch's answer, which a desktop without a message loop (the
// tests') may carry out on the lookup worker.
struct TickReport {
    std::mutex mutex;
    bool open = false;
    unsigned serial = 0;              // the tick under way, or the last one
    long long startedAt = -1;         // when it began
    long long lastFreshAt = -1;       // when the last wholly good tick of the run began
    long long awaitedStartedAt = -1;  // when the tick whose lookups are awaited began
    long long nextRefreshAt = -1;     // when the next tick is due
    MarketReach reach;
    std::shared_ptr<TraceBatch> batch;
    unsigned awaitingTracesOf = 0;     // the fresh tick whose lookups are awaited
    unsigned answeredWhileOpen = 0;    // the tick whose lookup was answered while it ran
    unsigned signedInAgainDuring = 0;  // the tick during which the seller signed in again
    bool signInExpired = false;
};

TickReport& Report()
{
    static TickReport* report = new TickReport;  // lookups may answer at exit
    return *report;
}

long long (*reportClock)() = nullptr;

long long Now()
{
    return reportClock != nullptr ? reportClock() : static_cast<long long>(std::time(nullptr));
}

void Show(ReachState state)
{
    TickReport& report = Report();
    long long lastFreshAt = -1, nextRefreshAt = -1;
    {
        std::lock_guard<std::mutex> hold(report.mutex);
        lastFreshAt = report.lastFreshAt;
        nextRefreshAt = report.nextRefreshAt;
    }
    ShowMarketReach(state, lastFreshAt, nextRefreshAt);
}

// The answer of a tick's lookups, shown only while that fresh tick is the
// last one.
void TracesTold(unsigned serial, bool answered)
{
    TickReport& report = Report();
    {
        std::lock_guard<std::mutex> hold(report.mutex);
        if (report.open && report.serial == serial) {
            // Judged at the tick's end.
            if (answered) report.answeredWhileOpen = serial;
            return;
        }
        if (report.awaitingTracesOf != serial) return;
        report.awaitingTracesOf = 0;
        if (answered) report.lastFreshAt = report.awaitedStartedAt;
    }
    Show(answered ? ReachState::Fresh : ReachState::TracesFailed);
}

// The first tick that finds the sign-in expired tells the seller once.
void NoteSignInExpired()
{
    TickReport& report = Report();
    if (report.signInExpired) return;
    report.signInExpired = true;
    platform::HoldBrowserCookieChanges();
    if (托盘图标1 != nullptr)
        托盘图标1->ShowBalloon(sellerNick, texts::kSignInExpired, platform::BalloonIcon::Information,
                               kExpiryBalloonMs, {platform::BalloonTopic::SignInExpiry});
}

// A tick read the list whole: the sign-in is good again. Changes the pane
// made meanwhile reach the store only through a new sign-in's check; with
// no sign-in under way in the pane they are refused.
void NoteSignInGood()
{
    TickReport& report = Report();
    if (!report.signInExpired) return;
    report.signInExpired = false;
    if (!signInPaneOpened) platform::RefuseBrowserCookieChanges();
}

}  // namespace

void BeginTickReport()
{
    try {
        TickReport& report = Report();
        std::shared_ptr<TraceBatch> earlier;
        unsigned serial = 0;
        {
            std::lock_guard<std::mutex> hold(report.mutex);
            earlier.swap(report.batch);
            report.open = true;
            report.awaitingTracesOf = 0;
            serial = ++report.serial;
            report.startedAt = Now();
            report.reach = MarketReach();
        }
        CloseTraceBatch(earlier);
        auto batch = OpenTraceBatch([serial](bool answered) { TracesTold(serial, answered); });
        {
            std::lock_guard<std::mutex> hold(report.mutex);
            report.batch = batch;
        }
        Show(ReachState::Refreshing);
    } catch (...) {
        // The tick goes on without its report (no memory for the batch or
        // the status text): the status bar keeps the previous state, and
        // the tick's end reports as much as was noted.
    }
}

void NoteListPass(const MarketReach& pass)
{
    TickReport& report = Report();
    std::lock_guard<std::mutex> hold(report.mutex);
    if (report.open) report.reach.Add(pass);
}

void EndTickReport()
{
    try {
        TickReport& report = Report();
        std::shared_ptr<TraceBatch> batch;
        ReachState state = ReachState::Unreachable;
        bool tracesAnswered = false;
        bool judged = true;
        {
            std::lock_guard<std::mutex> hold(report.mutex);
            if (!report.open) return;
            report.open = false;
            report.nextRefreshAt = Now() + kRefreshIntervalMs / 1000;
            // A sign-in accepted while the tick ran makes its findings
            // stale: replies before it may have met the login page.
            judged = report.signedInAgainDuring != report.serial;
            state = JudgeListPasses(report.reach);
            if (judged && state == ReachState::Fresh) {
                // Shown when the batch answers (at once when it is empty),
                // or now when a lookup was answered during the tick.
                tracesAnswered = report.answeredWhileOpen == report.serial;
                if (tracesAnswered) {
                    report.lastFreshAt = report.startedAt;
                } else {
                    report.awaitingTracesOf = report.serial;
                    report.awaitedStartedAt = report.startedAt;
                }
            }
            batch.swap(report.batch);
        }
        if (judged) {
            if (state == ReachState::SignedOut) NoteSignInExpired();
            if (state == ReachState::Fresh) NoteSignInGood();
            if (state != ReachState::Fresh || tracesAnswered) Show(state);
        }
        CloseTraceBatch(batch);
    } catch (...) {
        // The status bar keeps what it showed (no memory for the new
        // text); the refresh timer runs on, armed by the passes' caller, and
        // the next tick reports afresh.
    }
}

bool SignInExpired()
{
    return Report().signInExpired;
}

void ForgetSignInExpiry()
{
    TickReport& report = Report();
    report.signInExpired = false;
    std::lock_guard<std::mutex> hold(report.mutex);
    if (report.open) report.signedInAgainDuring = report.serial;
}

void StartTickReportsAfresh()
{
    TickReport& report = Report();
    std::shared_ptr<TraceBatch> batch;
    {
        std::lock_guard<std::mutex> hold(report.mutex);
        batch.swap(report.batch);
        report.open = false;
        report.startedAt = report.lastFreshAt = report.nextRefreshAt = report.awaitedStartedAt = -1;
        report.awaitingTracesOf = 0;
        report.signedInAgainDuring = 0;
        report.reach = MarketReach();
        report.signInExpired = false;
    }
    CloseTraceBatch(batch);
    if (platform::BrowserCookieChangesHeld()) platform::RefuseBrowserCookieChanges();
    reportClock = nullptr;
}

void SetTickReportClock(long long (*now)())
{
    reportClock = now;
}
