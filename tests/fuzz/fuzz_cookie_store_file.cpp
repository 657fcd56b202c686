// The cookie store's per-user file as the store loads it at start: the file
// is switched to, its cookies with an expiry loaded into libcurl, listed,
// and saved again. Input: the file's bytes.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/cookie_jar.h"
#include "platform/cookie_lines.h"

using platform::Cookie;
using platform::Text;

namespace {

// The same cookies, in any order (libcurl lists them in its own order).
bool SameLists(const std::vector<Cookie>& a, const std::vector<Cookie>& b)
{
    auto lines = [](const std::vector<Cookie>& cookies) {
        std::vector<Text> out;
        for (const Cookie& c : cookies) out.push_back(platform::cookie_lines::NetscapeLine(c, c.expires));
        std::sort(out.begin(), out.end());
        return out;
    };
    return lines(a) == lines(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The store starts with a file of the scratch folder, never a user's.
    setenv("DORVAN_COOKIE_FILE", (fuzz::ScratchFolder() + "/start-cookies.txt").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::ScratchFolder() + "/cookies.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::SetCookieStoreFile(path);
    const std::vector<Cookie> loaded = platform::StoredCookies();
    for (const Cookie& c : loaded) {
        FUZZ_CHECK(platform::cookie_lines::FitsInLine(c));
        FUZZ_CHECK(c.expires != 0);
    }

    // The store's own file form: every line but the heading reads as a
    // cookie, and loading it again gives the same cookies.
    const std::string saved = path + ".saved";
    {
        std::ofstream out(saved, std::ios::binary | std::ios::trunc);
        out << "# Netscape HTTP Cookie File\n";
        for (const Cookie& c : loaded) out << platform::cookie_lines::NetscapeLine(c, c.expires) << "\n";
    }
    platform::SetCookieStoreFile(saved);
    const std::vector<Cookie> reloaded = platform::StoredCookies();
    FUZZ_CHECK(SameLists(loaded, reloaded));

    platform::SetCookieStoreFile(std::string());
    std::filesystem::remove(saved);
    return 0;
}
