// Program directory, file name and path joining.
#include "platform/program_dir.h"

#include <gtest/gtest.h>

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

}  // namespace
