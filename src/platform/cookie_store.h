#pragma once
// The shared cookie store behind platform/cookie_jar.h and
// platform/cookie_jar_curl.h, for the files of src/platform/ that implement
// them; nothing outside this folder includes it. libcurl keeps the cookies
// and sends and stores them in every exchange; the store adds the per-user
// file and the bookkeeping that tells the browser pane's mirror what changed.
// (Tests of that bookkeeping include it as well.)
//
// The class's member functions are defined in the file of their job:
//   cookie_store.cpp       the store itself over libcurl's share interface
//   cookie_store_file.cpp  loading and saving the per-user file
//   cookie_mirror.cpp      what the pane was told and what it reported
//   cookie_jar.cpp         the observer of the cookie writes
#include <curl/curl.h>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/cookie.h"
#include "platform/text.h"

namespace platform::cookie_store {

using CookieKey = std::tuple<Text, bool, Text, Text>;  // domain, hostOnly, path, name

CookieKey KeyOf(const Cookie& c);
long long Now();
bool IsExpired(const Cookie& c, long long now);

// The file the store starts with (see CookieStoreFile in cookie_jar.h).
std::string DefaultStoreFile();

// The changes told to the pane and still awaiting their echo that the store
// keeps at most, of additions and of removals each; beyond it the oldest are
// forgotten. Tests may lower it.
extern int echoesAwaitedKept;

class Store {
public:
    Store();

    bool Ready() const { return share_ != nullptr && control_ != nullptr; }

    void Attach(CURL* easy);
    std::vector<Cookie> List();

    // Brings the mirror up to date with what exchanges have stored.
    void Synchronise();

    void SwitchFile(const std::string& path);
    std::string File();

    void Put(const Cookie& c);
    void Drop(const std::vector<Cookie>& cookies);

    // A cookie the browser pane has gained: either the pane's echo of a
    // change the store told it of, which must not set the store back to that
    // value when exchanges have moved on since, or a change of its own.
    void PaneAdded(const Cookie& c);

    // A cookie the browser pane has lost: the echo of a removal the store
    // told it of, the old value of a cookie the store has just told it to
    // overwrite, or a removal of its own. Only the last counts, and only
    // while the store still holds that value.
    void PaneRemoved(const Cookie& c);

    // While held, the changes the pane makes of its own are kept aside
    // instead of reaching the store (echoes of the store's changes settle
    // as usual). Accepting applies them in order, refusing sets the pane
    // back to what the store holds; either ends the hold.
    void HoldPaneChanges();
    void AcceptPaneChanges();
    void RefusePaneChanges();
    size_t HeldPaneChanges();
    bool HoldingPaneChanges();

    int SetListener(CookieChangeListener listener);
    void RemoveListener(int token);

    // The changes told to the pane whose echo the store still awaits.
    size_t EchoesAwaited();

    void SetWriteObserver(std::function<void(const Text&, const Text&, const Text&)> observer);
    void ObserveWrite(const Text& url, const Text& name, const Text& data);

private:
    static void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* self);
    static void UnlockShare(CURL*, curl_lock_data data, void* self);

    void Inject(const Text& line);
    void PutLocked(Cookie c, bool tellListener);
    void DropLocked(const std::vector<Cookie>& cookies, bool tellListener, bool onlyIfSameValue);

    // Changes told to the pane whose echo has not come back yet. An echo
    // normally comes within moments; one that never comes (a cookie the pane
    // refused, or changed again before it was told) is forgotten after a
    // while, and the oldest are forgotten once echoesAwaitedKept are held.
    struct Told {
        Cookie cookie;
        long long at;             // seconds, for the echo wait
        unsigned long long turn;  // the order in which changes were told
    };
    struct ToldList {
        // Each cookie's changes, oldest first.
        std::map<CookieKey, std::vector<Told>> byCookie;
        // Changes held over all cookies.
        size_t size = 0;
        // When overdue changes were last forgotten.
        long long sweptAt = 0;
        // Changes told so far.
        unsigned long long turns = 0;
    };
    static constexpr long long kEchoWait = 30;

    void NoteTold(ToldList& told, const Cookie& c);

    // Forgets the changes whose echo is overdue (looking at most once per
    // kEchoWait), then the oldest changes beyond echoesAwaitedKept.
    static void ForgetOverdue(ToldList& told, long long now);
    // Drops the overdue changes of one cookie; gives how many went.
    static size_t DropOverdue(std::vector<Told>& list, long long now);

    // The changes of `c`'s cookie told to the pane and still waiting for
    // their echo; null when there are none.
    static std::vector<Told>* Waiting(ToldList& told, const Cookie& c);

    // True when `c` is the echo of a change told to the pane; that change
    // and any older ones of the same cookie are then settled.
    static bool TakeEcho(ToldList& told, const Cookie& c);

    std::vector<Cookie> ListLocked();

    // Compares libcurl's cookies with the last state the mirror was told of;
    // tells the differences. True when anything changed.
    bool SynchroniseLocked();

    void Tell(const std::vector<Cookie>& added, const std::vector<Cookie>& removed);

    // Loads the file's cookies that carry an expiry.
    void LoadFile();

    // Writes the store's cookies with an expiry to its file, replaced as a
    // whole so that a reader never sees half a file. The file holds
    // sign-ins: only the user may read it.
    void SaveLocked();

    static constexpr size_t kLockCount = CURL_LOCK_DATA_LAST;
    std::array<std::mutex, kLockCount> shareLocks_;
    CURLSH* share_ = nullptr;
    CURL* control_ = nullptr;  // injects and lists cookies; used under mutex_

    std::mutex mutex_;
    std::string filePath_;
    std::map<CookieKey, Cookie> known_;  // what the mirror has last been told
    ToldList toldAdded_;
    ToldList toldRemoved_;
    CookieChangeListener listener_;
    int listenerToken_ = 0;
    bool holdingPane_ = false;
    std::vector<std::pair<bool, Cookie>> heldPane_;  // (added, cookie) in order

    std::mutex observerMutex_;
    std::function<void(const Text&, const Text&, const Text&)> writeObserver_;
};

// Never destroyed: worker threads still running at the end of the program
// may be inside an exchange.
Store& TheStore();

}  // namespace platform::cookie_store
