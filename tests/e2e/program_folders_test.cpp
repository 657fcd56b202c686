// Where the real program keeps its files when nothing points them
// elsewhere: a copy in a folder the user can write (a build, an unpacked
// folder) keeps Config.ini and the seller's database beside itself, while
// the seller's lock is in the user's one lock place below the home folder
// of the user's account, so that a copy in another folder, started with
// another environment (su, cron), cannot work for a seller the first copy
// works for.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "e2e_texts.h"
#include "tests/support/missing_thing.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The lock place of the user the test runs as: below the home folder of the
// user's password entry; empty without an entry.
fs::path AccountLockFolder()
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return fs::path(found->pw_dir) / ".local/share/dorvan/locks";
}

// Removes a lock file the test made in the user's real lock place.
class LockFileCleanUp {
public:
    explicit LockFileCleanUp(fs::path file) : file_(std::move(file)), existed_(fs::exists(file_)) {}
    ~LockFileCleanUp()
    {
        std::error_code ignored;
        if (!existed_) fs::remove(file_, ignored);
    }

private:
    fs::path file_;
    bool existed_;
};

// A copy of the program's executable in a folder of its own, named after
// the copy, started without a program directory and with an environment of
// its own (ProgramCopy's home, runtime, data and configuration folder), as a
// copy started from the desktop and one started from su or cron see.
class FolderCopy : public ProgramCopy {
public:
    bool Start(const std::string& marketBase, const TempFolder& folder, const std::string& name)
    {
        directory_ = folder / name;
        fs::create_directories(directory_);
        fs::copy_file(DORVAN_BINARY, directory_ / "dorvan", fs::copy_options::overwrite_existing);
        // The data folder as another program (an older cookie store) left
        // it: readable by everyone.
        const fs::path data = folder / (name + "-home") / ".local/share/dorvan";
        fs::create_directories(data);
        fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        return StartInItsOwnFolder(marketBase, directory_ / "dorvan", folder, name);
    }

    const fs::path& Directory() const { return directory_; }

private:
    fs::path directory_;
};

TEST(ProgramFolders, ACopyInAnotherFolderAndEnvironmentCannotWorkForTheSellerAnotherCopyWorksFor)
{
    if (!HaveDisplay()) SKIP_FOR_MISSING() << "needs an X display (run under xvfb-run)";
    const fs::path locks = AccountLockFolder();
    if (locks.empty()) SKIP_FOR_MISSING() << "the test's user has no password entry";
    TempFolder folder;
    DemoMarket market;
    ASSERT_TRUE(market.Start({"--orders", "6", "--seed", "4", "--auto-sign-in"}, folder));
    const std::string seller = market.ControlJson("state")["seller"].toString().toStdString();
    ASSERT_FALSE(seller.empty());
    const LockFileCleanUp cleanUp(locks / (seller + ".DB.lock"));

    FolderCopy build;
    ASSERT_TRUE(build.Start(market.Base(), folder, "build"));
    ASSERT_TRUE(build.WaitForState(
        [](const QJsonObject& s) { return s["timer1Interval"].toInt() == kRefreshIntervalMs; },
        kSignInTimeout))
        << build.Log();
    // The copy's own folder holds its files, as it always did; the lock is
    // in the account's lock place, whatever the copy's variables say.
    EXPECT_EQ(fs::file_size(build.Directory() / "Config.ini"), 633u);
    EXPECT_TRUE(fs::is_regular_file(build.Directory() / (seller + ".DB")));
    EXPECT_TRUE(fs::is_regular_file(locks / (seller + ".DB.lock")));
    EXPECT_FALSE(fs::exists(build.Directory() / (seller + ".DB.lock")));
    EXPECT_FALSE(fs::exists(build.Home() / "runtime/dorvan"));
    EXPECT_FALSE(fs::exists(build.Home() / ".local/share/dorvan" / (seller + ".DB")));
    // The user's folders of the program are the user's alone from the start.
    for (const fs::path& own : {build.Home() / ".local/share/dorvan", build.Home() / ".config/dorvan", locks})
        EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all) << own;

    FolderCopy other;
    ASSERT_TRUE(other.Start(market.Base(), folder, "other"));
    QJsonObject state;
    ASSERT_TRUE(other.WaitForState([](const QJsonObject& s) { return s["modal"].isObject(); }, kSignInTimeout,
                                   &state))
        << other.Log();
    EXPECT_EQ(state["modal"].toObject()["title"].toString(), kCannotSignInTwice);
    EXPECT_EQ(state["modal"].toObject()["text"].toString(), kAlreadySignedIn);
    EXPECT_FALSE(fs::exists(other.Directory() / (seller + ".DB")));
    other.Command("close-dialog");
    const std::optional<int> exitCode = other.Process().WaitForExit(kStartTimeout);
    ASSERT_TRUE(exitCode.has_value()) << other.Log();
    EXPECT_EQ(*exitCode, 0);
    EXPECT_TRUE(build.Process().Running());
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo and the tests give the program a folder of its own
// (DORVAN_PROGRAM_DIR): the run keeps its files, lock and registry hive
// there, and the user's own configuration and data folders are neither made
// nor changed, so a demo's window place never becomes the seller's.
TEST(ProgramFolders, ACopyGivenAProgramDirectoryKeepsEverythingThereAndLeavesTheUsersFoldersAlone)
{
    if (!HaveDisplay()) SKIP_FOR_MISSING() << "needs an X display (run under xvfb-run)";
    TempFolder folder;
    DemoMarket market;
    ASSERT_TRUE(market.Start({"--orders", "6", "--seed", "4", "--auto-sign-in"}, folder));
    const std::string seller = market.ControlJson("state")["seller"].toString().toStdString();
    ASSERT_FALSE(seller.empty());

    // The seller's own window place, in a folder as an older program left it.
    const fs::path configuration = folder / "given-home/.config/dorvan";
    fs::create_directories(configuration);
    const std::string sellersHive = "[Software\\Dorvan\\MainWindow]\nWidth=dword:000004b0\n";
    std::ofstream(configuration / "registry-hkcu.ini", std::ios::binary) << sellersHive;
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(configuration, open);

    const fs::path programDir = folder / "given-program";
    ProgramCopy copy;
    ASSERT_TRUE(copy.Start(market.Base(), programDir, folder, "given"));
    ASSERT_TRUE(copy.WaitForState(
        [](const QJsonObject& s) { return s["timer1Interval"].toInt() == kRefreshIntervalMs; },
        kSignInTimeout))
        << copy.Log();
    EXPECT_EQ(fs::file_size(programDir / "Config.ini"), 633u);
    EXPECT_TRUE(fs::is_regular_file(programDir / (seller + ".DB")));
    EXPECT_TRUE(fs::is_regular_file(programDir / (seller + ".DB.lock")));
    // The browser pane's keys are written at every start: into the given folder.
    EXPECT_FALSE(FileText(programDir / "registry-hkcu.ini").empty());
    EXPECT_EQ(FileText(configuration / "registry-hkcu.ini"), sellersHive);
    EXPECT_EQ(fs::status(configuration).permissions(), open);
    EXPECT_FALSE(fs::exists(copy.Home() / ".local/share/dorvan"));
}

}  // namespace
}  // namespace e2e
