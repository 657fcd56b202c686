#pragma once
// The judgement of a start of work or a refresh tick as a whole, shown in
// the last part of the status bar (market_reach.h). While the tick runs the
// part says "正在刷新…". At its end the passes' findings are judged: a
// tick is fresh when every pass over the list read every page and no reply
// ended on the login page. A fresh tick shows "上次刷新 HH:MM" (the time it
// began) once the first trace lookup it queued is answered, or at once when
// it queued none; "物流查询失败，上次刷新 HH:MM" in red when every one of
// them ended unanswered. A tick that is not fresh shows in red why, with the
// time the last fresh tick of the run began.
//
// The first tick that finds the sign-in expired shows a balloon titled with
// the seller's name and holds the browser pane's cookie changes back from
// the request store (platform/cookie_jar.h) until the seller has signed in
// again as the same seller (or a later tick finds the sign-in good again).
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
// finds it good or the seller has signed in again (ForgetSignInExpiry).
bool SignInExpired();
// The seller has signed in again, as the same seller: the expiry is
// forgotten and the cookies the pane gained meanwhile reach the request
// store; the next tick judges anew.
void ForgetSignInExpiry();

// Forgets every earlier tick, as at the start of a run (for a test that
// plays a run of its own).
void StartTickReportsAfresh();
