// Replacing a file's whole content at once.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileAtomically;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }
    // Reads in binary mode, so an embedded NUL or an empty file comes back exactly as stored.
    static std::string Content(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // Names in the folder other than `kept`.
    int OtherFiles(const std::string& kept) const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename() != kept) ++count;
        return count;
    }
    // All names in the folder and its subfolders, links not followed.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        // Sorted relative names make lists comparable regardless of iteration order; the recursive
        // iterator does not descend through symbolic links to folders by default.
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            names.push_back(entry.path().lexically_relative(folder_).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned Mode(const std::string& path)
    {
        struct stat info {};
        // Returns 0 when stat fails; otherwise returns the permission bits, including setuid,
        // setgid and sticky.
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    const test_support::ScratchFolder scratch_{"dorvan-atomic"};
    const std::string folder_ = scratch_.Path().string();
};

TEST_F(AtomicFileTest, CreatesAndReplacesWithoutLeavingTemporaries)
{
    const std::string path = folder_ + "/file.txt";
    ASSERT_TRUE(ReplaceFileAtomically(path, "first"));
    EXPECT_EQ(Content(path), "first");
    // The embedded NUL shows the content is written by its length, not as a C string that would
    // stop at "sec".
    ASSERT_TRUE(ReplaceFileAtomically(path, std::string("sec\0ond", 7)));
    EXPECT_EQ(Content(path), std::string("sec\0ond", 7));
    ASSERT_TRUE(ReplaceFileAtomically(path, ""));
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(OtherFiles("file.txt"), 0);
}

TEST_F(AtomicFileTest, NewFilesGetThePermissionsAsked)
{
    // With umask 022, the default mode gives 0600 and an asked 0666 gives 0644, so the umask still
    // applies to newly created files.
    const mode_t oldMask = umask(022);
    const std::string privateFile = folder_ + "/private";
    const std::string sharedFile = folder_ + "/shared";
    ASSERT_TRUE(ReplaceFileAtomically(privateFile, "x"));
    ASSERT_TRUE(ReplaceFileAtomically(sharedFile, "x", 0666));
    // The mask is put back before the modes are checked.
    umask(oldMask);
    struct stat info {};
    ASSERT_EQ(stat(privateFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(sharedFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, FailuresReportFalseAndLeaveNothingBehind)
{
    // A missing folder is not created.
    EXPECT_FALSE(ReplaceFileAtomically(folder_ + "/missing/file.txt", "x"));
    EXPECT_FALSE(fs::exists(folder_ + "/missing"));
    // An empty path fails as well.
    EXPECT_FALSE(ReplaceFileAtomically("", "x"));
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder_ + "/taken");
    fs::create_directory(folder_ + "/taken/inside");
    // The folder holds a subfolder, so it is not empty and cannot simply be swapped for a file.
    EXPECT_FALSE(ReplaceFileAtomically(folder_ + "/taken", "x"));
    EXPECT_TRUE(fs::is_directory(folder_ + "/taken"));
    // No temporary is left beside the folder.
    EXPECT_EQ(OtherFiles("taken"), 0);
}

// The file written is the one a symbolic link names, however it names it;
// the link stays a link.
TEST_F(AtomicFileTest, ReplacingThroughASymbolicLinkWritesTheFileItNames)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::string target;
    } cases[] = {
        {"a name beside it", {{"link", "file"}}, "file"},
        {"a name in a folder below", {{"link", "sub/file"}}, "sub/file"},
        {"a whole path", {{"link", "@/sub/file"}}, "sub/file"},
        {"a link from a folder below", {{"sub/link", "../file"}}, "file"},
        {"a chain of two links", {{"link", "sub/middle"}, {"sub/middle", "file"}}, "sub/file"},
        {"a file not yet there", {{"link", "sub/new"}}, "sub/new"},
    };
    for (const auto& c : cases) {
        // Every case starts from a rebuilt folder with "file" and "sub/file" both holding "old".
        fs::remove_all(folder_);
        fs::create_directories(folder_ + "/sub");
        std::ofstream(folder_ + "/file", std::ios::binary) << "old";
        std::ofstream(folder_ + "/sub/file", std::ios::binary) << "old";
        for (const auto& [link, named] : c.links) {
            // A leading '@' marks an absolute target: "@/sub/file" becomes the scratch folder's
            // path followed by "/sub/file".
            const std::string path = named[0] == '@' ? folder_ + named.substr(1) : named;
            fs::create_symlink(path, folder_ + "/" + link);
        }
        const std::vector<std::string> before = Names();
        const std::string link = folder_ + "/" + c.links.front().first;

        // Two writes in a row show the link still leads to the same file after the first
        // replacement.
        for (const char* content : {"new", "newer"}) {
            ASSERT_TRUE(ReplaceFileAtomically(link, content)) << c.what;
            EXPECT_EQ(Content(folder_ + "/" + c.target), content) << c.what;
            EXPECT_EQ(Content(link), content) << c.what;
        }
        for (const auto& [name, named] : c.links) EXPECT_TRUE(fs::is_symlink(folder_ + "/" + name)) << c.what;
        std::vector<std::string> after = Names();
        std::vector<std::string> expected = before;
        // Only "a file not yet there" has a target missing from before; the write creates it, so
        // it joins the expected names.
        if (std::find(before.begin(), before.end(), c.target) == before.end()) {
            expected.push_back(c.target);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(after, expected) << c.what;  // no temporaries left anywhere
    }
}

// Two links that name each other never reach a file; the write fails, and both links are left
// untouched.
TEST_F(AtomicFileTest, LinksThatNameEachOtherAreNotWritten)
{
    const std::string first = folder_ + "/first";
    fs::create_symlink("second", first);
    fs::create_symlink("first", folder_ + "/second");
    EXPECT_FALSE(ReplaceFileAtomically(first, "x"));
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

// The file keeps its own permissions, whatever the ones asked for new files
// and the process's umask.
TEST_F(AtomicFileTest, AReplacedFileKeepsItsMode)
{
    // umask 077 would make a new file 0600. Each mode surviving, including 0755 and 0620, shows
    // the old file's mode is kept rather than derived from the mask or the asked mode.
    const mode_t oldMask = umask(077);
    for (const unsigned mode : {0600u, 0640u, 0644u, 0666u, 0700u, 0755u, 0620u}) {
        const std::string path = folder_ + "/file";
        std::ofstream(path, std::ios::binary) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_TRUE(ReplaceFileAtomically(path, "new", 0600)) << std::oct << mode;
        EXPECT_EQ(Content(path), "new") << std::oct << mode;
        EXPECT_EQ(Mode(path), mode) << std::oct << mode;
        // Through a link, the target keeps its mode.
        fs::remove(folder_ + "/link");
        fs::create_symlink("file", folder_ + "/link");
        EXPECT_TRUE(ReplaceFileAtomically(folder_ + "/link", "newer", 0666)) << std::oct << mode;
        EXPECT_EQ(Mode(path), mode) << std::oct << mode;
        fs::remove(path);
    }
    umask(oldMask);
}

// A file without write permission for its owner has been made read-only; it
// is not replaced, not even by the superuser, directly or through a link.
TEST_F(AtomicFileTest, AReadOnlyFileIsNotReplaced)
{
    // None of these modes has the owner write bit 0200. 0466 still fails even though group and
    // others may write, and 0044 gives the owner nothing at all.
    for (const unsigned mode : {0444u, 0400u, 0555u, 0044u, 0466u}) {
        for (const bool throughLink : {false, true}) {
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            const std::string path = folder_ + "/file";
            std::ofstream(path, std::ios::binary) << "old";
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            std::string written = path;
            if (throughLink) {
                written = folder_ + "/link";
                fs::create_symlink("file", written);
            }
            EXPECT_FALSE(ReplaceFileAtomically(written, "new")) << std::oct << mode << throughLink;
            EXPECT_EQ(Content(path), "old") << std::oct << mode << throughLink;
            EXPECT_EQ(Mode(path), mode) << std::oct << mode << throughLink;
            // One name without the link and two with it, so no temporary remains.
            EXPECT_EQ(Names().size(), throughLink ? 2u : 1u) << std::oct << mode << throughLink;
        }
    }
}

}  // namespace
