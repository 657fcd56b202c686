#pragma once
// The per-user cookie store that every HTTP exchange of the program and the
// browser pane share. The store lives in libcurl (one share handle for all
// requests, from any thread) and is mirrored both ways with the browser
// pane's own cookie store through a change listener (see
// platform/qt/cookie_bridge.h). Cookies with an expiry are saved after every
// change to a per-user file and outlive the run; session cookies (expires 0)
// live in memory for the run only, as a browser keeps them, so a sign-in
// made of session cookies ends with the program however it ends.
//
// The reads and the write follow the per-user cookie functions of the
// original platform: InternetGetCookie, InternetGetCookieEx (HttpOnly cookies
// only with kInternetCookieHttpOnly) and InternetSetCookie.
#include <functional>
#include <string>
#include <vector>

#include "platform/cookie.h"
#include "platform/text.h"

namespace platform {

inline constexpr unsigned long kInternetCookieHttpOnly = 0x2000;

// Writes "name=value; name2=value2" and a terminating zero byte for the
// cookies that the store holds for `url` into `data`, whose capacity is
// `*size` bytes. `cookieName` empty means every name. HttpOnly cookies are
// left out. False when there is no cookie or the buffer is too small
// (`*size` then tells the bytes needed); `data` is untouched then.
//
// The cookies a read returns for an address are those of its host and of the
// host's parent domains that reach it, of the host's sub-domains, and of the
// address's path, the paths above it and the paths below it; the Secure flag
// does not restrict a read. So the read of "http://" + a domain returns every
// cookie that belongs to that domain.
bool InternetGetCookie(const Text& url, const Text& cookieName, char* data, unsigned long* size);
// As InternetGetCookie; with kInternetCookieHttpOnly in `flags` the HttpOnly
// cookies are included.
bool InternetGetCookieEx(const Text& url, const Text& cookieName, char* data, unsigned long* size,
                         unsigned long flags);
// Stores a cookie for `url`: `cookieName` + "=" + `cookieData` is read as a
// Set-Cookie line (`cookieData` alone when the name is empty), with the
// attributes expires, max-age, domain, path, secure and httponly. A cookie
// without domain attribute belongs to the host of `url` alone. An expiry in
// the past removes every cookie of that name that a read of `url`
// (HttpOnly included) returns, limited to the given domain when the data has
// one. False for data that names no cookie or a domain that `url` is not in.
bool InternetSetCookie(const Text& url, const Text& cookieName, const Text& cookieData);

// Every cookie the store holds (expired ones left out).
std::vector<Cookie> StoredCookies();

// The file the store is kept in: DORVAN_COOKIE_FILE when set, else
// $XDG_DATA_HOME/dorvan/cookies.txt, else ~/.local/share/dorvan/cookies.txt.
// Switching to another file, or to the same one again, forgets the cookies
// held in memory (session cookies included) and loads the file's cookies
// with an expiry, as a new start of the program would. An empty path keeps
// the store in memory only.
void SetCookieStoreFile(const std::string& path);
std::string CookieStoreFile();

// The browser pane's side of the mirror. The listener is told, on the thread
// that made the change, of cookies that HTTP exchanges and InternetSetCookie
// have added, changed or removed. Calls never overlap and come in the order
// of the changes; the listener must only hand the work on (it runs under the
// store's lock). Returns a token for RemoveCookieChangeListener; a new
// listener replaces the previous one.
int SetCookieChangeListener(CookieChangeListener listener);
// Removes the listener if `token` still names it.
void RemoveCookieChangeListener(int token);

// Cookies that the browser pane gained or lost. They change the store without
// being told back to the listener; a removal is ignored when the store holds
// the cookie with another value by now (the pane's report of a cookie it has
// just had overwritten).
void MirrorCookieAdded(const Cookie& cookie);
void MirrorCookieRemoved(const Cookie& cookie);

// While a sign-in in the browser pane may be another seller's, the pane's
// own cookie changes are held back from the store, so that no request of
// the program carries them: Hold starts it; Accept brings the held changes
// in (after SyncBrowserCookies, platform/browser_cookies.h) and Refuse sets
// the pane back to the store's cookies; both end the hold. Any thread.
void HoldBrowserCookieChanges();
void AcceptBrowserCookieChanges();
void RefuseBrowserCookieChanges();
// True from Hold until Accept or Refuse.
bool BrowserCookieChangesHeld();

// Tells `observer` of every InternetSetCookie call with its arguments, before
// it takes effect (tests watch the order of the writes). Empty to stop.
void SetCookieWriteObserver(
    std::function<void(const Text& url, const Text& name, const Text& data)> observer);

}  // namespace platform
