// The shared cookie store over libcurl's share interface: the share handle
// every exchange attaches to, its locking, and the control handle through
// which the store puts, drops and lists cookies.
#include "platform/cookie_store.h"

#include <ctime>
#include <utility>

#include "platform/cookie_jar_curl.h"
#include "platform/cookie_lines.h"

namespace platform {
namespace cookie_store {

using namespace cookie_lines;

CookieKey KeyOf(const Cookie& c)
{
    return {c.domain, c.hostOnly, c.path, c.name};
}

long long Now()
{
    return static_cast<long long>(std::time(nullptr));
}

bool IsExpired(const Cookie& c, long long now)
{
    return c.expires != 0 && c.expires <= now;
}

Store::Store()
{
    InitCurlOnce();
    share_ = curl_share_init();
    control_ = curl_easy_init();
    if (share_ == nullptr || control_ == nullptr) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &Store::LockShare);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &Store::UnlockShare);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_easy_setopt(control_, CURLOPT_SHARE, share_);
    curl_easy_setopt(control_, CURLOPT_COOKIEFILE, "");
    std::lock_guard<std::mutex> guard(mutex_);
    filePath_ = DefaultStoreFile();
    LoadFile();
    for (const Cookie& c : ListLocked()) known_[KeyOf(c)] = c;
}

void Store::Attach(CURL* easy)
{
    if (!Ready()) return;
    curl_easy_setopt(easy, CURLOPT_SHARE, share_);
    // With a share handle each easy handle still has to switch the
    // cookie engine on, or it neither sends nor stores cookies.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
}

std::vector<Cookie> Store::List()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return ListLocked();
}

void Store::Put(const Cookie& c)
{
    std::lock_guard<std::mutex> guard(mutex_);
    PutLocked(c, true);
}

void Store::Drop(const std::vector<Cookie>& cookies)
{
    std::lock_guard<std::mutex> guard(mutex_);
    DropLocked(cookies, true, false);
}

void Store::LockShare(CURL*, curl_lock_data data, curl_lock_access, void* self)
{
    static_cast<Store*>(self)->shareLocks_[static_cast<size_t>(data) % kLockCount].lock();
}

void Store::UnlockShare(CURL*, curl_lock_data data, void* self)
{
    static_cast<Store*>(self)->shareLocks_[static_cast<size_t>(data) % kLockCount].unlock();
}

void Store::Inject(const Text& line)
{
    if (Ready()) curl_easy_setopt(control_, CURLOPT_COOKIELIST, line.c_str());
}

void Store::PutLocked(Cookie c, bool tellListener)
{
    if (!FitsInLine(c)) return;
    // libcurl keeps no cookie without a name: a lone value is its name.
    if (c.name.empty()) std::swap(c.name, c.value);
    auto found = known_.find(KeyOf(c));
    if (found != known_.end() && SameCookie(found->second, c)) return;
    Inject(NetscapeLine(c, c.expires));
    known_[KeyOf(c)] = c;
    if (tellListener) Tell({c}, {});
    SaveLocked();
}

void Store::DropLocked(const std::vector<Cookie>& cookies, bool tellListener, bool onlyIfSameValue)
{
    std::vector<Cookie> removed;
    for (const Cookie& c : cookies) {
        auto found = known_.find(KeyOf(c));
        if (onlyIfSameValue && (found == known_.end() || found->second.value != c.value)) continue;
        // libcurl drops a cookie that is stored again with an expiry in
        // the past.
        Cookie stored = found != known_.end() ? found->second : c;
        Inject(NetscapeLine(stored, 1));
        if (found != known_.end()) known_.erase(found);
        removed.push_back(stored);
    }
    if (removed.empty()) return;
    if (tellListener) Tell({}, removed);
    SaveLocked();
}

std::vector<Cookie> Store::ListLocked()
{
    std::vector<Cookie> cookies;
    if (!Ready()) return cookies;
    curl_slist* lines = nullptr;
    if (curl_easy_getinfo(control_, CURLINFO_COOKIELIST, &lines) != CURLE_OK) return cookies;
    const long long now = Now();
    for (curl_slist* line = lines; line != nullptr; line = line->next) {
        Cookie c;
        if (line->data != nullptr && ParseNetscapeLine(line->data, c) && !IsExpired(c, now)) {
            cookies.push_back(std::move(c));
        }
    }
    curl_slist_free_all(lines);
    return cookies;
}

Store& TheStore()
{
    static Store* store = new Store;
    return *store;
}

}  // namespace cookie_store

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void UseCookieStore(CURL* easy)
{
    cookie_store::TheStore().Attach(easy);
}

void NoteReplyCookies()
{
    cookie_store::TheStore().Synchronise();
}

}  // namespace platform
