#pragma once
// Signing in again without a restart. When a refresh tick finds that the
// marketplace has ended the seller's sign-in (tracking/tick_report.h), the
// seller brings the browser pane back over the grid on the login page, with
// a press on the status bar's last part or a click on the balloon, and signs
// in there. The member home page that follows is checked: the same seller's
// cookies reach the request store, the pane goes again and a refresh tick
// runs at once, while the grid's rows, the database, the seller's guard and
// the timers stay as they are; another seller's sign-in is refused, its
// cookies cleared, and the login page shown again.
//
// User-interface thread only; nothing here raises.
#include "platform/text.h"

// A press on the status bar's last part: while the sign-in has expired,
// shows the sign-in pane, or hides it again when it is shown; otherwise the
// refresh runs now (tracking/refresh.h).
void OnReachPartPressed();
// A click on a balloon (or on the desktop notification shown in its
// place): while the sign-in has expired, shows the window with the sign-in
// pane; otherwise shows the window with the row of the latest update notice
// current (common/alerted_row.h).
void OnBalloonClicked();
// Esc in the browser pane: a sign-in pane shown for a new sign-in is hidden
// (the seller stays signed out; ticks go on).
void OnBrowserPaneEscape();

// True while a new sign-in is pending: the sign-in has expired and the
// seller has brought the sign-in pane back since. The member home page's
// download-complete then hands its HTML to CheckSignedInAgain.
bool SignInAgainPending();
// The member home page has loaded while a new sign-in is pending: reads the
// seller's identity from `html` and accepts or refuses the sign-in. A page
// without the identity does nothing.
void CheckSignedInAgain(const platform::Text& html);
