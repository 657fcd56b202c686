// The reads and writes of the original platform's cookie functions
// (InternetGetCookie, InternetGetCookieEx, InternetSetCookie) on the shared
// cookie store, and the observer that tests use to watch the writes.
#include "platform/cookie_jar.h"

#include <algorithm>

#include "platform/cookie_lines.h"
#include "platform/cookie_store.h"

namespace platform {

using namespace cookie_lines;
using cookie_store::Now;
using cookie_store::Store;
using cookie_store::TheStore;

namespace {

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

// The observer of the writes: InternetSetCookie tells it of each call before
// the write takes effect. It has a lock of its own and is called with no lock
// held, so an observer may read the store.
namespace cookie_store {

void Store::SetWriteObserver(std::function<void(const Text&, const Text&, const Text&)> observer)
{
    std::lock_guard<std::mutex> guard(observerMutex_);
    writeObserver_ = std::move(observer);
}

void Store::ObserveWrite(const Text& url, const Text& name, const Text& data)
{
    std::function<void(const Text&, const Text&, const Text&)> observer;
    {
        std::lock_guard<std::mutex> guard(observerMutex_);
        observer = writeObserver_;
    }
    if (observer) observer(url, name, data);
}

}  // namespace cookie_store

void SetCookieWriteObserver(std::function<void(const Text& url, const Text& name, const Text& data)> observer)
{
    TheStore().SetWriteObserver(std::move(observer));
}

}  // namespace platform
