// The shared cookie store over libcurl's share interface. libcurl keeps the
// cookies and sends and stores them in every exchange; this file adds the
// per-user file, the reads and writes of the original platform's cookie
// functions, and the bookkeeping that tells the browser pane's mirror what
// changed.
#include "platform/cookie_jar.h"
#include "platform/cookie_jar_curl.h"
#include "platform/cookie_lines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/user_dirs.h"

namespace platform {
namespace {

using namespace cookie_lines;

using CookieKey = std::tuple<Text, bool, Text, Text>;  // domain, hostOnly, path, name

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

std::string DefaultStoreFile()
{
    if (const char* path = std::getenv("DORVAN_COOKIE_FILE")) return path;
    const std::string base = UserDataDir();
    if (base.empty()) return std::string();
    return base + "/dorvan/cookies.txt";
}

class Store {
public:
    Store()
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

    bool Ready() const { return share_ != nullptr && control_ != nullptr; }

    void Attach(CURL* easy)
    {
        if (!Ready()) return;
        curl_easy_setopt(easy, CURLOPT_SHARE, share_);
        // With a share handle each easy handle still has to switch the
        // cookie engine on, or it neither sends nor stores cookies.
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    }

    std::vector<Cookie> List()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return ListLocked();
    }

    // Brings the mirror up to date with what exchanges have stored.
    void Synchronise()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (SynchroniseLocked()) SaveLocked();
    }

    void SwitchFile(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!Ready()) return;
        curl_easy_setopt(control_, CURLOPT_COOKIELIST, "ALL");
        filePath_ = path;
        LoadFile();
        SynchroniseLocked();
    }

    std::string File()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return filePath_;
    }

    void Put(const Cookie& c)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        PutLocked(c, true);
    }

    void Drop(const std::vector<Cookie>& cookies)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        DropLocked(cookies, true, false);
    }

    // A cookie the browser pane has gained: either the pane's echo of a
    // change the store told it of, which must not set the store back to that
    // value when exchanges have moved on since, or a change of its own.
    void PaneAdded(const Cookie& c)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (TakeEcho(toldAdded_, c)) return;
        if (IsExpired(c, Now())) {
            DropLocked({c}, false, false);
        } else {
            PutLocked(c, false);
        }
    }

    // A cookie the browser pane has lost: the echo of a removal the store
    // told it of, the old value of a cookie the store has just told it to
    // overwrite, or a removal of its own. Only the last counts, and only
    // while the store still holds that value.
    void PaneRemoved(const Cookie& c)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (TakeEcho(toldRemoved_, c)) return;
        if (Waiting(toldAdded_, c) != nullptr) return;
        DropLocked({c}, false, true);
    }

    int SetListener(CookieChangeListener listener)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        listener_ = std::move(listener);
        return ++listenerToken_;
    }

    void RemoveListener(int token)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (token == listenerToken_) listener_ = nullptr;
    }

    void SetWriteObserver(std::function<void(const Text&, const Text&, const Text&)> observer)
    {
        std::lock_guard<std::mutex> guard(observerMutex_);
        writeObserver_ = std::move(observer);
    }

    void ObserveWrite(const Text& url, const Text& name, const Text& data)
    {
        std::function<void(const Text&, const Text&, const Text&)> observer;
        {
            std::lock_guard<std::mutex> guard(observerMutex_);
            observer = writeObserver_;
        }
        if (observer) observer(url, name, data);
    }

private:
    static void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* self)
    {
        static_cast<Store*>(self)->shareLocks_[static_cast<size_t>(data) % kLockCount].lock();
    }
    static void UnlockShare(CURL*, curl_lock_data data, void* self)
    {
        static_cast<Store*>(self)->shareLocks_[static_cast<size_t>(data) % kLockCount].unlock();
    }

    void Inject(const Text& line)
    {
        if (Ready()) curl_easy_setopt(control_, CURLOPT_COOKIELIST, line.c_str());
    }

    void PutLocked(Cookie c, bool tellListener)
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

    void DropLocked(const std::vector<Cookie>& cookies, bool tellListener, bool onlyIfSameValue)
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

    // Changes told to the pane whose echo has not come back yet. An echo
    // normally comes within moments; one that never comes (a cookie the pane
    // refused) is forgotten after a while.
    struct Told {
        Cookie cookie;
        long long at;
    };
    using ToldList = std::map<CookieKey, std::vector<Told>>;
    static constexpr long long kEchoWait = 30;

    void NoteTold(ToldList& told, const Cookie& c) { told[KeyOf(c)].push_back({c, Now()}); }

    // The changes of `c`'s cookie told to the pane and still waiting for
    // their echo; null when there are none.
    static std::vector<Told>* Waiting(ToldList& told, const Cookie& c)
    {
        auto entry = told.find(KeyOf(c));
        if (entry == told.end()) return nullptr;
        const long long now = Now();
        std::vector<Told>& list = entry->second;
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Told& t) { return now - t.at > kEchoWait; }),
            list.end());
        if (!list.empty()) return &list;
        told.erase(entry);
        return nullptr;
    }

    // True when `c` is the echo of a change told to the pane; that change
    // and any older ones of the same cookie are then settled.
    static bool TakeEcho(ToldList& told, const Cookie& c)
    {
        std::vector<Told>* waiting = Waiting(told, c);
        if (waiting == nullptr) return false;
        std::vector<Told>& list = *waiting;
        auto match = std::find_if(list.begin(), list.end(), [&](const Told& t) {
            return t.cookie.value == c.value && t.cookie.httpOnly == c.httpOnly &&
                   t.cookie.secure == c.secure;
        });
        bool echo = match != list.end();
        if (echo) list.erase(list.begin(), match + 1);
        if (list.empty()) told.erase(KeyOf(c));
        return echo;
    }

    std::vector<Cookie> ListLocked()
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

    // Compares libcurl's cookies with the last state the mirror was told of;
    // tells the differences. True when anything changed.
    bool SynchroniseLocked()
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

    void Tell(const std::vector<Cookie>& added, const std::vector<Cookie>& removed)
    {
        if (!listener_) return;
        for (const Cookie& c : added) NoteTold(toldAdded_, c);
        for (const Cookie& c : removed) NoteTold(toldRemoved_, c);
        try {
            listener_(added, removed);
        } catch (...) {
        }
    }

    void LoadFile()
    {
        if (filePath_.empty()) return;
        std::ifstream in(filePath_, std::ios::binary);
        std::string line;
        while (in && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Cookie c;
            if (ParseNetscapeLine(line, c)) Inject(NetscapeLine(c, c.expires));
        }
    }

    // Writes the store to its file, replaced as a whole so that a reader
    // never sees half a file. The file holds sign-ins: only the user may
    // read it.
    void SaveLocked()
    {
        if (filePath_.empty()) return;
        std::string text = "# Netscape HTTP Cookie File\n";
        for (const Cookie& c : ListLocked()) text += NetscapeLine(c, c.expires) + "\n";
        std::error_code ignored;
        std::filesystem::path target(filePath_);
        if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
        ReplaceFileAtomically(filePath_, text, 0600);
    }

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

    std::mutex observerMutex_;
    std::function<void(const Text&, const Text&, const Text&)> writeObserver_;
};

// Never destroyed: worker threads still running at the end of the program
// may be inside an exchange.
Store& TheStore()
{
    static Store* store = new Store;
    return *store;
}

bool ReadCookies(const Text& url, const Text& cookieName, char* data, unsigned long* size, bool withHttpOnly)
{
    if (size == nullptr) return false;
    AddressParts address = SplitAddress(url);
    std::vector<Cookie> cookies = TheStore().List();
    std::vector<const Cookie*> chosen;
    for (const Cookie& c : cookies) {
        if (!InScopeOf(c, address)) continue;
        if (c.httpOnly && !withHttpOnly) continue;
        if (!cookieName.empty() && c.name != cookieName) continue;
        chosen.push_back(&c);
    }
    if (chosen.empty()) return false;
    // Cookies of longer paths first, as requests carry them.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
    Text text;
    for (const Cookie* c : chosen) {
        if (!text.empty()) text += "; ";
        text += c->name.empty() ? c->value : c->name + "=" + c->value;
    }
    unsigned long needed = static_cast<unsigned long>(text.size()) + 1;
    if (data == nullptr || *size < needed) {
        *size = needed;
        return false;
    }
    std::copy(text.begin(), text.end(), data);
    data[text.size()] = '\0';
    *size = needed - 1;
    return true;
}

}  // namespace

bool SameCookieKey(const Cookie& a, const Cookie& b)
{
    return KeyOf(a) == KeyOf(b);
}

bool SameCookie(const Cookie& a, const Cookie& b)
{
    return KeyOf(a) == KeyOf(b) && a.secure == b.secure && a.httpOnly == b.httpOnly &&
           a.expires == b.expires && a.value == b.value;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void UseCookieStore(CURL* easy)
{
    TheStore().Attach(easy);
}

void NoteReplyCookies()
{
    TheStore().Synchronise();
}

bool InternetGetCookie(const Text& url, const Text& cookieName, char* data, unsigned long* size)
{
    return ReadCookies(url, cookieName, data, size, false);
}

bool InternetGetCookieEx(const Text& url, const Text& cookieName, char* data, unsigned long* size,
                         unsigned long flags)
{
    return ReadCookies(url, cookieName, data, size, (flags & kInternetCookieHttpOnly) != 0);
}

bool InternetSetCookie(const Text& url, const Text& cookieName, const Text& cookieData)
{
    Store& store = TheStore();
    store.ObserveWrite(url, cookieName, cookieData);
    AddressParts address = SplitAddress(url);
    CookieLine line;
    Text text = cookieName.empty() ? cookieData : cookieName + "=" + cookieData;
    if (!ParseCookieLine(text, address, Now(), line)) return false;
    if (!line.expired) {
        store.Put(line.cookie);
        return true;
    }
    // An expired write removes the cookies of that name a read returns; a
    // cookie that has no name answers to its whole value.
    const Cookie& gone = line.cookie;
    std::vector<Cookie> doomed;
    for (const Cookie& c : store.List()) {
        bool nameFits = c.name == gone.name || (c.name.empty() && c.value == gone.name);
        if (!nameFits || !InScopeOf(c, address)) continue;
        if (line.hasDomain && c.domain != gone.domain && !EndsWith(c.domain, "." + gone.domain)) continue;
        doomed.push_back(c);
    }
    store.Drop(doomed);
    return true;
}

std::vector<Cookie> StoredCookies()
{
    return TheStore().List();
}

void SetCookieStoreFile(const std::string& path)
{
    TheStore().SwitchFile(path);
}

std::string CookieStoreFile()
{
    return TheStore().File();
}

int SetCookieChangeListener(CookieChangeListener listener)
{
    return TheStore().SetListener(std::move(listener));
}

void RemoveCookieChangeListener(int token)
{
    TheStore().RemoveListener(token);
}

namespace {

// A cookie as the pane reports it, in the store's form: lower-case domain
// without leading dots, and a path.
Cookie InStoreForm(Cookie cookie)
{
    cookie.domain = LowerAscii(cookie.domain);
    cookie.domain.erase(0, cookie.domain.find_first_not_of('.'));
    if (cookie.path.empty()) cookie.path = "/";
    return cookie;
}

}  // namespace

void MirrorCookieAdded(const Cookie& cookie)
{
    TheStore().PaneAdded(InStoreForm(cookie));
}

void MirrorCookieRemoved(const Cookie& cookie)
{
    TheStore().PaneRemoved(InStoreForm(cookie));
}

void SetCookieWriteObserver(std::function<void(const Text& url, const Text& name, const Text& data)> observer)
{
    TheStore().SetWriteObserver(std::move(observer));
}

}  // namespace platform
