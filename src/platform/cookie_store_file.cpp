// The per-user file the cookie store is kept in: which file it is, loading
// it into libcurl and saving the store back after every change. As in a
// browser, only cookies with an expiry outlive the run: session cookies (the
// sign-in among them) are kept in memory and never written, and those of a
// file from an older version, which wrote them, are not loaded.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/cookie_lines.h"
#include "platform/cookie_store.h"
#include "platform/user_dirs.h"

namespace platform {
namespace cookie_store {

using namespace cookie_lines;

std::string DefaultStoreFile()
{
    if (const char* path = std::getenv("DORVAN_COOKIE_FILE")) return path;
    const std::string base = UserDataDir();
    if (base.empty()) return std::string();
    return base + "/dorvan/cookies.txt";
}

void Store::SwitchFile(const std::string& path)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!Ready()) return;
    curl_easy_setopt(control_, CURLOPT_COOKIELIST, "ALL");
    filePath_ = path;
    LoadFile();
    SynchroniseLocked();
}

std::string Store::File()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return filePath_;
}

void Store::LoadFile()
{
    if (filePath_.empty()) return;
    std::ifstream in(filePath_, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Cookie c;
        if (ParseNetscapeLine(line, c) && c.expires != 0) Inject(NetscapeLine(c, c.expires));
    }
}

void Store::SaveLocked()
{
    if (filePath_.empty()) return;
    std::string text = "# Netscape HTTP Cookie File\n";
    for (const Cookie& c : ListLocked()) {
        if (c.expires != 0) text += NetscapeLine(c, c.expires) + "\n";
    }
    std::error_code ignored;
    std::filesystem::path target(filePath_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    ReplaceFileAtomically(filePath_, text, 0600);
}

}  // namespace cookie_store

void SetCookieStoreFile(const std::string& path)
{
    cookie_store::TheStore().SwitchFile(path);
}

std::string CookieStoreFile()
{
    return cookie_store::TheStore().File();
}

}  // namespace platform
