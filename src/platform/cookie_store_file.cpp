// The per-user file the cookie store is kept in: which file it is, loading
// it into libcurl and saving the store back after every change. As in a
// browser, only cookies with an expiry outlive the run: session cookies (the
// sign-in among them) are kept in memory and never written, and those of a
// file from an older version, which wrote them, are not loaded. The file is
// the user's alone (mode 0600) whatever mode it had: it holds the sign-in.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/cookie_jar.h"
#include "platform/cookie_lines.h"
#include "platform/cookie_store.h"
#include "platform/program_dir.h"
#include "platform/user_dirs.h"

namespace platform {
namespace cookie_store {

using namespace cookie_lines;

namespace {

// Gives an existing cookie file (through a link: the file it names) mode
// 0600; the atomic replace keeps a file's mode, so the new content is
// written private too.
void MakeFilePrivate(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 07777) != 0600)
        ::chmod(path.c_str(), 0600);
}

}  // namespace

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
    MakeFilePrivate(filePath_);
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
    const size_t separator = filePath_.find_last_of('/');
    if (separator != std::string::npos && separator > 0) MakePrivateFolder(filePath_.substr(0, separator));
    MakeFilePrivate(filePath_);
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
