#pragma once
// Signing in again without a restart. When a refresh tick finds that the
// marketplace has ended the seller's sign-in (tracking/tick_report.h), the
// browser pane's cookie changes are held back from the request store and
// the seller brings the pane back over the grid on the login page, with a
// press on the status bar's last part or a click on the expiry's balloon,
// and signs in there. Whenever the member home page finishes loading while
// changes are held, the page's identity is checked: the same seller's
// cookies reach the request store, the pane goes again and a refresh tick
// runs at once, while the grid's rows, the database, the seller's guard and
// the timers stay as they are; another seller's sign-in is refused (the
// pane set back to the store's cookies) and, while the seller's own
// sign-in is still expired, the login page shown again. Closing the pane
// refuses what it held. Whenever the pane goes (accepted or closed), it
// lets its page go; the next sign-in navigates it to the login page anew.
//
// User-interface thread only; nothing here raises.
#include <functional>

#include "platform/controls.h"
#include "platform/text.h"

// A press on the status bar's last part: closes the sign-in pane while it
// is open for a new sign-in; else, while the sign-in has expired, shows the
// pane; otherwise the refresh runs now (tracking/refresh.h).
void OnReachPartPressed();
// A click on a balloon (or on the desktop notification shown in its place)
// about `subject`: a row's update shows the window with that row current
// (the window only when the row is gone); the expiry shows the window with
// the sign-in pane while the sign-in is still expired, else the window
// only; any other notice shows the window only.
void OnBalloonClicked(const platform::BalloonSubject& subject);
// Esc in the browser pane: a sign-in pane open for a new sign-in is closed
// (the seller stays signed out; ticks go on).
void OnBrowserPaneEscape();

// True while a new sign-in is to be checked: a seller works and the pane's
// cookie changes are held back. The member home page's download-complete
// then hands the page to CheckSignedInAgain.
bool SignInAgainPending();
// The member home page has loaded while a new sign-in is pending: reads the
// seller's identity from the page that `readPage` gives (reading may handle
// window messages; a check already under way ignores the calls they bring)
// and accepts or refuses the sign-in. A page without the identity does
// nothing.
void CheckSignedInAgain(const std::function<platform::Text()>& readPage);
