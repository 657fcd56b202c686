#pragma once
// The judgement of a start of work or a refresh tick as a whole, shown in
// the last part of the status bar (market_reach.h). While the tick runs the
// part says "正在刷新…". At its end the passes' findings are judged: a
// tick's list is read whole when every pass over the list read every page
// and no reply ended on the login page. Such a tick shows "上次刷新 HH:MM"
// (the time it began) once the first trace lookup it queued is answered, or
// at once when it queued none: it is then wholly good. It shows
// "物流查询失败，上次刷新 HH:MM" in red when every one of its lookups ended
// unanswered. A tick whose list was not read whole shows in red why. Every
// red state names the time the last wholly good tick of the run began
// ("--:--" before the first).
//
// The first tick that finds the sign-in expired shows a balloon titled with
// the seller's name and holds the browser pane's cookie changes back from
// the request store (platform/cookie_jar.h). Held changes reach the store
// only when the seller has signed in again as the same seller
// (signin/sign_in_again.h). A later tick whose list is read whole ends the
// expiry; unless the sign-in pane is open for a new sign-in
// (signInPaneOpened), the held changes are then refused. A tick during
// which the seller signed in again drops its whole judgement: the part goes
// on saying "正在刷新…" until the tick that the sign-in asks for judges the
// new session.
//
// User-interface thread only; nothing here raises.

struct MarketReach;

// A tick begins.
void BeginTickReport();
// A pass over the sold-orders list ended with these findings; outside a
// tick they are dropped.
void NoteListPass(const MarketReach& pass);
// The tick's passes and loops are done: judged now.
void EndTickReport();

// True from the tick that found the sign-in expired until a later tick
// reads the list whole or the seller has signed in again
// (ForgetSignInExpiry).
bool SignInExpired();
// The seller has signed in again, as the same seller (the caller has
// brought the pane's cookies into the store): the expiry is forgotten and
// the tick under way, if any, is not judged; the next tick judges anew.
void ForgetSignInExpiry();

// Forgets every earlier tick, as at the start of a run, and goes back to
// the system's clock (for a test that plays a run of its own).
void StartTickReportsAfresh();
// The clock the report reads, in seconds since 1970: a test's own, or the
// system's with null.
void SetTickReportClock(long long (*now)());
