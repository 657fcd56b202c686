#pragma once
// The browser pane's cookie changes and the shared cookie store
// (platform/cookie_jar.h): the pane hands its changes on a little after it
// makes them, so a request sent at once after a page has loaded may miss a
// cookie that the page has just set. Forwarded to the installed desktop
// (platform/desktop.h).
namespace platform {

// Returns once every cookie change the browser pane had made before the call
// has reached the shared cookie store. It waits with window messages handled,
// for a few seconds at most. Without a desktop, or without a pane, it does
// nothing. User-interface thread only.
void SyncBrowserCookies();

}  // namespace platform
