// Files that hold the seller's sign-in and orders are the user's alone: the
// cookie file whatever mode it had before, a database when it is created.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/cookie_jar.h"
#include "platform/sqlite_db.h"
#include "tests/support/cookie_store_sandbox.h"

namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

TEST(PrivateFiles, TheCookieFileIsWrittenForTheUserAloneWhateverModeItHad)
{
    const std::optional<fs::perms> before[] = {
        std::nullopt, fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
        fs::perms::all};
    for (const std::optional<fs::perms>& mode : before) {
        const std::string file = test_support::FreshCookieStoreFile();
        platform::SetCookieStoreFile("");
        if (mode) {
            std::ofstream(file) << "# Netscape HTTP Cookie File\n";
            fs::permissions(file, *mode);
        }
        platform::SetCookieStoreFile(file);
        ASSERT_TRUE(platform::InternetSetCookie("http://a.market.localhost/", "sid",
                                                "1; path=/; expires=Thu, 1-Jan-2099 1:1:1 GMT"));
        EXPECT_EQ(ModeOf(file), 0600u) << (mode ? static_cast<unsigned>(*mode) : 0u);
        platform::SetCookieStoreFile("");
    }
}

TEST(PrivateFiles, ADatabaseIsCreatedForTheUserAloneAndAnOldOneKeepsItsMode)
{
    const fs::path folder = fs::temp_directory_path() / ("dorvan-private-db-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const struct {
        const char* name;
        std::optional<fs::perms> before;
        unsigned after;
    } cases[] = {
        {"new.DB", std::nullopt, 0600},
        {"kept.DB", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, 0640},
    };
    for (const auto& c : cases) {
        if (c.before) {
            std::ofstream(folder / c.name).flush();
            fs::permissions(folder / c.name, *c.before);
        }
        platform::SqliteDB db;
        ASSERT_TRUE(db.Open((folder / c.name).native())) << c.name;
        db.Execute("create table OK1 (ID text(30) primary key,NAME text(50))");
        db.Close();
        EXPECT_EQ(ModeOf(folder / c.name), c.after) << c.name;
    }
    fs::remove_all(folder);
}

}  // namespace
