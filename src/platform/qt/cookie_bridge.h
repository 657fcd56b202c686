#pragma once
// Mirrors a browser pane's Qt WebEngine profile and the program's shared
// cookie store (platform/cookie_jar.h) both ways: the profile starts with the
// store's cookies, every cookie the pane gains or loses (sign-in, HttpOnly and
// Domain cookies included) goes into the store, and cookies that HTTP
// exchanges or cookie writes change reach the pane on its thread.
class QWebEngineProfile;

namespace platform::qt {

// Call on the user-interface thread for the pane's profile. A later call for
// another profile takes the mirror over; the mirror ends with the profile.
void AttachCookieJar(QWebEngineProfile* profile);

}  // namespace platform::qt
