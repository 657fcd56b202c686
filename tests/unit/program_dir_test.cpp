// Program directory, file name and path joining.
#include "platform/program_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProgramDirectory, IsTheExecutablesFolderUnlessSet)
{
    EXPECT_EQ(platform::ProgramFileName(), "unit_tests");
    const platform::Text actual = platform::ProgramDirectory();
    ASSERT_FALSE(actual.empty());
    EXPECT_NE(actual.back(), '/');

    platform::SetProgramDirectory("/tmp/dorvan-test/");
    platform::SetProgramFileName("other.exe");
    EXPECT_EQ(platform::ProgramDirectory(), "/tmp/dorvan-test");
    EXPECT_EQ(platform::ProgramFileName(), "other.exe");
    platform::SetProgramDirectory("");
    platform::SetProgramFileName("");
    EXPECT_EQ(platform::ProgramDirectory(), actual);
    EXPECT_EQ(platform::ProgramFileName(), "unit_tests");
}

TEST(JoinPath, KeepsTheNameInsideTheFolder)
{
    struct Case {
        platform::Text directory, name, expected;
    };
    const Case cases[] = {
        {"/opt/dorvan", "Config.ini", "/opt/dorvan/Config.ini"},
        {"/opt/dorvan/", "seller.DB", "/opt/dorvan/seller.DB"},
        {"/", "x", "/x"},
        {"", "x", "x"},
        {"/opt/dorvan", "../../etc/passwd.DB", "/opt/dorvan/.._.._etc_passwd.DB"},
        {"/opt/dorvan", "..", "/opt/dorvan/__"},
        {"/opt/dorvan", std::string("a\0/b", 4), "/opt/dorvan/a__b"},
        {"/opt/dorvan", "\xC2\xF2\xBC\xD2\x5C.DB", "/opt/dorvan/\xC2\xF2\xBC\xD2\x5C.DB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::JoinPath(c.directory, c.name), c.expected);
    }
}

TEST(ProgramDirectory, KeepsTheFileSystemsBytes)
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform::ProgramDirectory(), exe.parent_path().native());
    // A folder whose name has no code in 936, or is no UTF-8 at all.
    for (const platform::FilePath folder :
         {"/home/bj\xC3\xB6rn", "/home/\xE7\x94\xA8\xE6\x88\xB7", "/x\xFF\x80"}) {
        platform::SetProgramDirectory(folder + "/");
        EXPECT_EQ(platform::ProgramDirectory(), folder);
    }
    platform::SetProgramDirectory("");
}

TEST(FileNameOfText, ConvertsCodePage936TextToTheFileSystemsUtf8)
{
    EXPECT_EQ(platform::FileNameOfText("Config.ini"), "Config.ini");
    EXPECT_EQ(platform::FileNameOfText("\xC2\xF2\xBC\xD2.DB"), "\xE4\xB9\xB0\xE5\xAE\xB6.DB");
    EXPECT_EQ(platform::FileNameOfText("bj?rn"), "bj?rn");
    EXPECT_EQ(platform::FileNameOfText("\x80"), "\xE2\x82\xAC");  // €
}

}  // namespace
