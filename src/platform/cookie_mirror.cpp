// The bookkeeping of the mirror between the cookie store and the browser
// pane's own store: what the pane has been told (and whose echo is still to
// come), the changes the pane reports, and the change listener that carries
// the store's changes to the pane.
#include <algorithm>
#include <iterator>

#include "platform/cookie_jar.h"
#include "platform/cookie_store.h"

namespace platform {
namespace cookie_store {

int echoesAwaitedKept = 1000;

void Store::Synchronise()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (SynchroniseLocked()) SaveLocked();
}

void Store::PaneAdded(const Cookie& c)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (TakeEcho(toldAdded_, c)) return;
    if (holdingPane_) {
        heldPane_.push_back({true, c});
        return;
    }
    if (IsExpired(c, Now())) {
        DropLocked({c}, false, false);
    } else {
        PutLocked(c, false);
    }
}

void Store::PaneRemoved(const Cookie& c)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (TakeEcho(toldRemoved_, c)) return;
    if (Waiting(toldAdded_, c) != nullptr) return;
    if (holdingPane_) {
        heldPane_.push_back({false, c});
        return;
    }
    DropLocked({c}, false, true);
}

void Store::HoldPaneChanges()
{
    std::lock_guard<std::mutex> guard(mutex_);
    holdingPane_ = true;
}

void Store::AcceptPaneChanges()
{
    std::lock_guard<std::mutex> guard(mutex_);
    holdingPane_ = false;
    std::vector<std::pair<bool, Cookie>> held;
    held.swap(heldPane_);
    for (const auto& [added, c] : held) {
        if (!added) {
            DropLocked({c}, false, true);
        } else if (IsExpired(c, Now())) {
            DropLocked({c}, false, false);
        } else {
            PutLocked(c, false);
        }
    }
}

void Store::RefusePaneChanges()
{
    std::lock_guard<std::mutex> guard(mutex_);
    holdingPane_ = false;
    std::vector<std::pair<bool, Cookie>> held;
    held.swap(heldPane_);
    // The pane is set back to what the store holds: a cookie it gained or
    // changed goes again (or gets the store's value back), one it lost comes
    // back.
    std::vector<Cookie> restore;
    std::vector<Cookie> remove;
    for (const auto& [added, c] : held) {
        auto found = known_.find(KeyOf(c));
        if (found != known_.end()) {
            restore.push_back(found->second);
        } else if (added) {
            remove.push_back(c);
        }
    }
    if (!restore.empty() || !remove.empty()) Tell(restore, remove);
}

bool Store::HoldingPaneChanges()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return holdingPane_;
}

size_t Store::HeldPaneChanges()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return heldPane_.size();
}

int Store::SetListener(CookieChangeListener listener)
{
    std::lock_guard<std::mutex> guard(mutex_);
    listener_ = std::move(listener);
    return ++listenerToken_;
}

void Store::RemoveListener(int token)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (token == listenerToken_) listener_ = nullptr;
}

size_t Store::EchoesAwaited()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return toldAdded_.size + toldRemoved_.size;
}

size_t Store::DropOverdue(std::vector<Told>& list, long long now)
{
    const size_t before = list.size();
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Told& t) { return now - t.at > kEchoWait; }),
        list.end());
    return before - list.size();
}

void Store::NoteTold(ToldList& told, const Cookie& c)
{
    const long long now = Now();
    told.byCookie[KeyOf(c)].push_back({c, now, ++told.turns});
    ++told.size;
    ForgetOverdue(told, now);
}

void Store::ForgetOverdue(ToldList& told, long long now)
{
    if (now - told.sweptAt > kEchoWait) {
        told.sweptAt = now;
        for (auto entry = told.byCookie.begin(); entry != told.byCookie.end();) {
            told.size -= DropOverdue(entry->second, now);
            entry = entry->second.empty() ? told.byCookie.erase(entry) : std::next(entry);
        }
    }
    const size_t kept = static_cast<size_t>(std::max(echoesAwaitedKept, 1));
    while (told.size > kept && !told.byCookie.empty()) {
        auto oldest = std::min_element(
            told.byCookie.begin(), told.byCookie.end(),
            [](const auto& a, const auto& b) { return a.second.front().turn < b.second.front().turn; });
        oldest->second.erase(oldest->second.begin());
        --told.size;
        if (oldest->second.empty()) told.byCookie.erase(oldest);
    }
}

std::vector<Store::Told>* Store::Waiting(ToldList& told, const Cookie& c)
{
    auto entry = told.byCookie.find(KeyOf(c));
    if (entry == told.byCookie.end()) return nullptr;
    told.size -= DropOverdue(entry->second, Now());
    if (!entry->second.empty()) return &entry->second;
    told.byCookie.erase(entry);
    return nullptr;
}

bool Store::TakeEcho(ToldList& told, const Cookie& c)
{
    std::vector<Told>* waiting = Waiting(told, c);
    if (waiting == nullptr) return false;
    std::vector<Told>& list = *waiting;
    auto match = std::find_if(list.begin(), list.end(), [&](const Told& t) {
        return t.cookie.value == c.value && t.cookie.httpOnly == c.httpOnly && t.cookie.secure == c.secure;
    });
    bool echo = match != list.end();
    if (echo) {
        told.size -= static_cast<size_t>(match + 1 - list.begin());
        list.erase(list.begin(), match + 1);
    }
    if (list.empty()) told.byCookie.erase(KeyOf(c));
    return echo;
}

bool Store::SynchroniseLocked()
{
    std::map<CookieKey, Cookie> now;
    for (Cookie& c : ListLocked()) now[KeyOf(c)] = std::move(c);
    std::vector<Cookie> added;
    std::vector<Cookie> removed;
    for (const auto& [key, c] : now) {
        auto old = known_.find(key);
        if (old == known_.end() || !SameCookie(old->second, c)) added.push_back(c);
    }
    for (const auto& [key, c] : known_) {
        if (now.find(key) == now.end()) removed.push_back(c);
    }
    if (added.empty() && removed.empty()) return false;
    known_ = std::move(now);
    Tell(added, removed);
    return true;
}

void Store::Tell(const std::vector<Cookie>& added, const std::vector<Cookie>& removed)
{
    if (!listener_) return;
    for (const Cookie& c : added) NoteTold(toldAdded_, c);
    for (const Cookie& c : removed) NoteTold(toldRemoved_, c);
    try {
        listener_(added, removed);
    } catch (...) {
        // The listener only hands the changes on to the browser pane, and
        // fails only when it cannot copy them (no memory). The store keeps
        // the changes either way; the pane goes without them, and the echoes
        // noted above are dropped once overdue. The HTTP exchange that made
        // the change must not fail for the pane's sake.
    }
}

}  // namespace cookie_store

namespace {

// A cookie as the pane reports it, in the store's form: lower-case domain
// without leading dots, and a path.
Cookie InStoreForm(Cookie cookie)
{
    cookie.domain = LowerAscii(cookie.domain);
    cookie.domain.erase(0, cookie.domain.find_first_not_of('.'));
    if (cookie.path.empty()) cookie.path.push_back('/');
    return cookie;
}

}  // namespace

int SetCookieChangeListener(CookieChangeListener listener)
{
    return cookie_store::TheStore().SetListener(std::move(listener));
}

void RemoveCookieChangeListener(int token)
{
    cookie_store::TheStore().RemoveListener(token);
}

void MirrorCookieAdded(const Cookie& cookie)
{
    cookie_store::TheStore().PaneAdded(InStoreForm(cookie));
}

void MirrorCookieRemoved(const Cookie& cookie)
{
    cookie_store::TheStore().PaneRemoved(InStoreForm(cookie));
}

void HoldBrowserCookieChanges()
{
    cookie_store::TheStore().HoldPaneChanges();
}

void AcceptBrowserCookieChanges()
{
    cookie_store::TheStore().AcceptPaneChanges();
}

void RefuseBrowserCookieChanges()
{
    cookie_store::TheStore().RefusePaneChanges();
}

bool BrowserCookieChangesHeld()
{
    return cookie_store::TheStore().HoldingPaneChanges();
}

}  // namespace platform
