// The per-user folders.
#include "platform/user_dirs.h"
#include "tests/support/missing_thing.h"
#include "tests/support/scoped_variable.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using test_support::ScopedVariable;

// Absolute values in XDG_CONFIG_HOME and XDG_DATA_HOME come back unchanged as the config and data
// folders.
TEST(UserDirs, XdgVariablesWhenAbsolute)
{
    ScopedVariable config("XDG_CONFIG_HOME", "/x/config");
    ScopedVariable data("XDG_DATA_HOME", "/x/data");
    EXPECT_EQ(platform::UserConfigDir(), "/x/config");
    EXPECT_EQ(platform::UserDataDir(), "/x/data");
}

// A relative XDG_CONFIG_HOME counts as unset, like the unset XDG_DATA_HOME, so both fall back
// under HOME: "/home/someone" gives "/home/someone/.config" and "/home/someone/.local/share".
TEST(UserDirs, HomeFoldersOtherwise)
{
    ScopedVariable home("HOME", "/home/someone");
    ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
    // A null value leaves the variable unset for this scope, as the "no HOME" label further down
    // shows.
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(platform::UserHomeDir(), "/home/someone");
    EXPECT_EQ(platform::UserConfigDir(), "/home/someone/.config");
    EXPECT_EQ(platform::UserDataDir(), "/home/someone/.local/share");
}

TEST(UserDirs, PasswordEntryWithoutHome)
{
    ScopedVariable home("HOME", nullptr);
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    const std::string found = platform::UserHomeDir();
    // Whatever the account's entry says, it is an absolute path or nothing.
    EXPECT_TRUE(found.empty() || found[0] == '/');
    // An empty home gives an empty data folder, not "/.local/share".
    EXPECT_EQ(platform::UserDataDir(), found.empty() ? std::string() : found + "/.local/share");
}

// AccountHomeDir ignores HOME whether it names another absolute path, a relative one or nothing,
// and always returns the entry's pw_dir.
TEST(UserDirs, TheAccountsHomeIsThePasswordEntrysWhateverHomeSays)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A nonzero return, as when the buffer is too small, or no entry skips the test rather than
    // failing it.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        SKIP_FOR_MISSING() << "the test's user has no password entry";
    for (const char* home : {"/home/someone-else", "relative", static_cast<const char*>(nullptr)}) {
        ScopedVariable variable("HOME", home);
        // The streamed HOME value tells which loop case failed.
        EXPECT_EQ(platform::AccountHomeDir(), found->pw_dir) << (home != nullptr ? home : "no HOME");
    }
}

}  // namespace
