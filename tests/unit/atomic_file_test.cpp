// Replacing a file's whole content at once.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFileAtomically;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "dorvan-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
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

    std::string folder_;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWithoutLeavingTemporaries)
{
    const std::string path = folder_ + "/file.txt";
    ASSERT_TRUE(ReplaceFileAtomically(path, "first"));
    EXPECT_EQ(Content(path), "first");
    ASSERT_TRUE(ReplaceFileAtomically(path, std::string("sec\0ond", 7)));
    EXPECT_EQ(Content(path), std::string("sec\0ond", 7));
    ASSERT_TRUE(ReplaceFileAtomically(path, ""));
    EXPECT_EQ(Content(path), "");
    EXPECT_EQ(OtherFiles("file.txt"), 0);
}

TEST_F(AtomicFileTest, NewFilesGetThePermissionsAsked)
{
    const mode_t oldMask = umask(022);
    const std::string privateFile = folder_ + "/private";
    const std::string sharedFile = folder_ + "/shared";
    ASSERT_TRUE(ReplaceFileAtomically(privateFile, "x"));
    ASSERT_TRUE(ReplaceFileAtomically(sharedFile, "x", 0666));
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
    EXPECT_FALSE(ReplaceFileAtomically("", "x"));
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder_ + "/taken");
    fs::create_directory(folder_ + "/taken/inside");
    EXPECT_FALSE(ReplaceFileAtomically(folder_ + "/taken", "x"));
    EXPECT_TRUE(fs::is_directory(folder_ + "/taken"));
    EXPECT_EQ(OtherFiles("taken"), 0);
}

}  // namespace
