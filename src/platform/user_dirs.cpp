#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// The absolute home folder of the password entry of `user`, or empty.
std::string HomeOfPasswordEntry(uid_t user)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        IsAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    return std::string();
}

// The folder an XDG variable names, or home + `fallback` below the home.
std::string BaseDir(const char* variable, const char* fallback)
{
    try {
        if (const char* named = std::getenv(variable); IsAbsolute(named)) return named;
        const std::string home = UserHomeDir();
        if (home.empty()) return std::string();
        return home + fallback;
    } catch (...) {
        return std::string();
    }
}

}  // namespace

std::string UserHomeDir()
{
    try {
        if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
        return HomeOfPasswordEntry(getuid());
    } catch (...) {
        return std::string();
    }
}

std::string AccountHomeDir()
{
    try {
        std::string home = HomeOfPasswordEntry(geteuid());
        if (home.empty()) {
            if (const char* named = std::getenv("HOME"); IsAbsolute(named)) home = named;
        }
        return home;
    } catch (...) {
        return std::string();
    }
}

std::string UserConfigDir()
{
    return BaseDir("XDG_CONFIG_HOME", "/.config");
}

std::string UserDataDir()
{
    return BaseDir("XDG_DATA_HOME", "/.local/share");
}

}  // namespace platform
