#pragma once
// Mirrors a browser pane's Qt WebEngine profile and the program's shared
// cookie store (platform/cookie_jar.h) both ways: the profile starts with the
// store's cookies, every cookie the pane gains or loses (sign-in, HttpOnly and
// Domain cookies included) goes into the store, and cookies that HTTP
// exchanges or cookie writes change reach the pane on its thread.
//
// The pane reports its changes a little after it makes them (the browser
// engine hands them to the user-interface thread as events), so the store
// can lag behind the pane for a moment; CatchUpWithPaneCookies closes that
// gap when a request must carry what a page has just set.
class QWebEngineProfile;

namespace platform::qt {

// Call on the user-interface thread for the pane's profile. A later call for
// another profile takes the mirror over; the mirror ends with the profile.
void AttachCookieJar(QWebEngineProfile* profile);

// Returns once every cookie change that the mirrored profile made before the
// call has reached the store, or after catchUpLimitMs. It sets a marker
// cookie of its own in the profile (on a host that nothing loads, and never
// handed to the store) and handles events until the profile reports it
// back: the profile reports its changes in the order it made them. Does
// nothing without a mirrored profile, or off the user-interface thread.
void CatchUpWithPaneCookies();

// The longest CatchUpWithPaneCookies waits, in milliseconds; tests may
// shorten it.
extern int catchUpLimitMs;

}  // namespace platform::qt
