#pragma once
// Waits, with messages handled, until the first request of a browser profile
// has left.
//
// The browser engine moves a navigation along in steps on the
// user-interface thread, from its message loop; long work on that thread
// (building a window: its fonts, its widgets) puts every step behind it.
// Once a request has passed the profile's URL request interceptor, which
// Qt 6 calls on the user-interface thread, it goes on on the engine's own
// threads without waiting for this one.
class QWebEngineProfile;

namespace platform::qt {

// Returns once a request of `profile` has passed its interceptor, or after
// `limitMs` when none comes (a navigation that never makes one); at once
// without a profile. The watch is the profile's URL request interceptor
// meanwhile, and the profile has none afterwards: call it only for a profile
// that has no interceptor of its own.
void WaitForFirstRequest(QWebEngineProfile* profile, int limitMs);

}  // namespace platform::qt
