// Where the program keeps its files: beside a build or an unpacked copy the
// user can write, in the user's own folder for the installed copy and for a
// folder the user cannot write; the sellers' locks below the home folder of
// the user's account whatever the environment says; the folders the program
// chose made the user's alone at every start; a folder given from outside
// holding everything of the run, the registry hive too.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/program_dir.h"
#include "platform/program_dir_setting.h"
#include "platform/registry.h"
#include "platform/user_dirs.h"
#include "tests/support/missing_thing.h"
#include "tests/support/scoped_variable.h"

namespace fs = std::filesystem;

namespace {

// The user "nobody" stands for an ordinary user when the tests run as root,
// who may write anywhere.
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

using test_support::ScopedVariable;

// A fresh folder of this test, removed at the end.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("dorvan-folders-" + std::to_string(::getpid())))
    {
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    }
    ~Scratch() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// A folder the ordinary user may write: owned by that user when the test
// runs as root, else by the test's own user.
fs::path WritableFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    if (RunningAsRoot() && ::chown(folder.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0)
        ADD_FAILURE() << folder;
    return folder;
}

// A folder the ordinary user may read but not write (as an unpacked
// package's folders owned by root are).
fs::path ReadOnlyFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return folder;
}

struct FolderCase {
    const char* what;
    fs::path executable, installed, user, expected;
};

// Runs every case's decision as an ordinary user: in a child process that
// gives up root first when the test runs as root. The chosen folders come
// back one a line.
std::vector<std::string> DecideAsOrdinaryUser(const std::vector<FolderCase>& cases)
{
    int channel[2];
    if (::pipe(channel) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (RunningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGroup) != 0 || ::setuid(kOrdinaryUser) != 0))
            ::_exit(3);
        std::string answers;
        for (const FolderCase& c : cases) {
            answers += platform::ChooseProgramDirectory(c.executable.native(), c.installed.native(),
                                                        c.user.native());
            answers += '\n';
        }
        const bool written =
            ::write(channel[1], answers.data(), answers.size()) == static_cast<ssize_t>(answers.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    std::string answers;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) answers.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = answers.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(answers.substr(start, end - start));
    return lines;
}

TEST(ProgramFolders, TheInstalledCopyAndUnwritableFoldersUseTheUsersFolder)
{
    Scratch scratch;
    const fs::path build = WritableFolder(scratch / "build");
    const fs::path installed = WritableFolder(scratch / "usr-bin");
    const fs::path unpacked = ReadOnlyFolder(scratch / "unpacked");
    const fs::path user = scratch / "home/.local/share/dorvan";
    fs::create_directory_symlink(installed, scratch / "bin");
    const std::vector<FolderCase> cases = {
        {"a build the user can write", build, installed, user, build},
        {"the installed copy", installed, installed, user, user},
        {"the installed copy, its folder named through a link", installed, scratch / "bin", user, user},
        {"a folder the user cannot write", unpacked, installed, user, user},
        {"a folder that is not there", scratch / "gone", installed, user, user},
        {"no installed folder known", build, "", user, build},
        {"no user's folder known", unpacked, installed, "", unpacked},
    };
    const std::vector<std::string> chosen = DecideAsOrdinaryUser(cases);
    ASSERT_EQ(chosen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(chosen[i], cases[i].expected.native()) << cases[i].what;
    // Nothing is made by the decision.
    EXPECT_FALSE(fs::exists(scratch / "home"));
}

mode_t ModeOf(const fs::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

TEST(ProgramFolders, TheLockPlaceIsBelowTheAccountsHome)
{
    const struct {
        const char* accountHome;
        const char* expected;
    } cases[] = {
        {"/home/seller", "/home/seller/.local/share/dorvan/locks"},
        {"/", "/.local/share/dorvan/locks"},
        {"", ""},
        {"relative/home", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ChooseLockDirectory(c.accountHome), c.expected) << c.accountHome;
}

// A copy started from the desktop menu and one started from su or cron see
// different variables; both must meet at one lock per seller.
TEST(ProgramFolders, TheLockPlaceIsTheSameWhateverTheEnvironmentSays)
{
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        SKIP_FOR_MISSING() << "the test's user has no password entry";
    const std::string expected = std::string(found->pw_dir) + "/.local/share/dorvan/locks";
    const struct {
        const char *home, *runtime, *data;
    } environments[] = {
        {"/home/desktop", "/run/user/1000", "/home/desktop/.local/share"},
        {"/root", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"relative", "relative", "relative"},
        {"/tmp/elsewhere", "/tmp/runtime", "/tmp/data"},
    };
    for (const auto& e : environments) {
        ScopedVariable home("HOME", e.home);
        ScopedVariable runtime("XDG_RUNTIME_DIR", e.runtime);
        ScopedVariable data("XDG_DATA_HOME", e.data);
        EXPECT_EQ(platform::ChooseLockDirectory(platform::AccountHomeDir()), expected)
            << (e.home != nullptr ? e.home : "no HOME");
    }
}

TEST(ProgramFolders, TheUsersFolderIsMadeWithItsParentsForThisUserAlone)
{
    Scratch scratch;
    const fs::path user = scratch / "home/.local/share/dorvan";
    EXPECT_TRUE(platform::MakePrivateFolder(user.native()));
    EXPECT_TRUE(fs::is_directory(user));
    for (const fs::path& folder : {user, user.parent_path(), user.parent_path().parent_path()})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    // Made already: kept as it is.
    fs::permissions(user, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(platform::MakePrivateFolder(user.native()));
    EXPECT_EQ(ModeOf(user), 0750u);
    std::ofstream(scratch / "file") << "x";
    EXPECT_FALSE(platform::MakePrivateFolder((scratch / "file").native()));
    EXPECT_FALSE(platform::MakePrivateFolder((scratch / "file/below").native()));
    EXPECT_FALSE(platform::MakePrivateFolder(""));
}

TEST(ProgramFolders, TheUsersFolderFollowsXdgDataHome)
{
    {
        ScopedVariable data("XDG_DATA_HOME", "/x/data");
        EXPECT_EQ(platform::UserProgramDirectory(), "/x/data/dorvan");
    }
    {
        ScopedVariable data("XDG_DATA_HOME", nullptr);
        ScopedVariable home("HOME", "/home/seller");
        EXPECT_EQ(platform::UserProgramDirectory(), "/home/seller/.local/share/dorvan");
    }
}

TEST(ProgramFolders, EveryStartMakesTheChosenFoldersTheUsersAlone)
{
    Scratch scratch;
    const fs::path open = scratch / "made-open", linked = scratch / "linked",
                   missing = scratch / "a/b/missing";
    fs::create_directories(open);
    fs::create_directories(linked);
    for (const fs::path& folder : {open, linked}) fs::permissions(folder, fs::perms::all);
    fs::create_directory_symlink(linked, scratch / "link");
    const platform::FolderReport report = platform::MakeFoldersPrivate(
        "/home/seller", {open.native(), (scratch / "link").native(), missing.native()});
    EXPECT_EQ(report.problem, platform::FolderReport::Problem::kNone);
    for (const fs::path& folder : {open, linked, missing}) EXPECT_EQ(ModeOf(folder), 0700u) << folder;
    EXPECT_TRUE(fs::is_symlink(scratch / "link"));
}

TEST(ProgramFolders, AFolderOfAnotherUserOrNoHomeIsReported)
{
    Scratch scratch;
    // "/" belongs to root; when the test runs as root, a folder is given to
    // the ordinary user instead.
    fs::path others = "/";
    if (RunningAsRoot()) {
        others = WritableFolder(scratch / "others");
        fs::permissions(others, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
    fs::create_directory_symlink(others, scratch / "link");
    const fs::path own = scratch / "own";
    using Problem = platform::FolderReport::Problem;
    const struct {
        const char* what;
        std::string home;
        std::vector<platform::FilePath> folders;
        Problem problem;
        fs::path folder;
    } cases[] = {
        {"no home folder", "", {own.native()}, Problem::kNoHomeFolder, ""},
        {"a folder of another user",
         "/home/seller",
         {own.native(), others.native()},
         Problem::kNotTheUsers,
         others},
        {"a link to a folder of another user",
         "/home/seller",
         {(scratch / "link").native()},
         Problem::kNotTheUsers,
         scratch / "link"},
        {"only folders of the user", "/home/seller", {own.native()}, Problem::kNone, ""},
    };
    for (const auto& c : cases) {
        const platform::FolderReport report = platform::MakeFoldersPrivate(c.home, c.folders);
        EXPECT_EQ(report.problem, c.problem) << c.what;
        EXPECT_EQ(report.folder, c.folder.native()) << c.what;
    }
    // A folder of another user is left as it was.
    if (RunningAsRoot()) {
        EXPECT_EQ(ModeOf(others), 0750u);
    }
}

// Tests and DORVAN_PROGRAM_DIR point the files elsewhere: the locks go along.
TEST(ProgramFolders, ASetProgramDirectoryHoldsTheLocksToo)
{
    platform::SetProgramDirectory("/tmp/dorvan-sandbox/");
    EXPECT_EQ(platform::ProgramDirectory(), "/tmp/dorvan-sandbox");
    EXPECT_EQ(platform::LockDirectory(), "/tmp/dorvan-sandbox");
    platform::SetProgramDirectory("");
}

// Puts the program directory and the registry hives back when a test ends.
class SettingsPutBack {
public:
    SettingsPutBack() = default;
    SettingsPutBack(const SettingsPutBack&) = delete;
    SettingsPutBack& operator=(const SettingsPutBack&) = delete;
    ~SettingsPutBack()
    {
        platform::SetProgramDirectory("");
        platform::SetRegistryFiles("", "");
    }
};

// The demo and the tests run the program with DORVAN_PROGRAM_DIR: such a
// run keeps the window's place and the column widths (the registry hive) in
// that folder and leaves the user's configuration and data folders alone.
TEST(ProgramFolders, AFolderGivenFromOutsideHoldsTheHiveAndNoFolderOfTheUsersIsMade)
{
    Scratch scratch;
    SettingsPutBack putBack;
    const fs::path home = scratch / "home", given = scratch / "demo";
    fs::create_directories(home);
    fs::create_directories(given);
    fs::permissions(given, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    ScopedVariable homeVariable("HOME", home.string());
    ScopedVariable configuration("XDG_CONFIG_HOME", nullptr);
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    {
        ScopedVariable unset("DORVAN_PROGRAM_DIR", "");
        EXPECT_FALSE(platform::ApplyProgramDirectoryVariable());
    }
    ScopedVariable programDir("DORVAN_PROGRAM_DIR", given.string() + "/");
    ASSERT_TRUE(platform::ApplyProgramDirectoryVariable());

    EXPECT_EQ(platform::PrepareProgramFolders().problem, platform::FolderReport::Problem::kNone);
    EXPECT_EQ(platform::ProgramDirectory(), given.native());
    EXPECT_EQ(platform::LockDirectory(), given.native());
    ASSERT_TRUE(platform::RegistryWriteDword(platform::RegistryHive::CurrentUser, "Software\\Dorvan\\Window",
                                             "Width", 950));
    EXPECT_EQ(
        platform::RegistryReadDword(platform::RegistryHive::CurrentUser, "Software\\Dorvan\\Window", "Width"),
        950u);
    EXPECT_TRUE(fs::is_regular_file(given / platform::kOwnRegistryFileName));
    // Nothing made in the home folder, and the given folder keeps its mode.
    EXPECT_TRUE(fs::is_empty(home)) << fs::directory_iterator(home)->path();
    EXPECT_EQ(ModeOf(given), 0750u);
}

}  // namespace
