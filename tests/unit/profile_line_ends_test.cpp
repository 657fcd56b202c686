// Writing to a profile file whose last line ends in a carriage return alone
// (as an editor may leave it): what is written after it reads back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"

namespace {

struct ProfileFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dorvan-profile-cr-" + std::to_string(::getpid()) + ".ini");
    explicit ProfileFile(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    ~ProfileFile() { std::filesystem::remove(path); }
    std::string Content() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

}  // namespace

TEST(ProfileLineEnds, ANewSectionAfterALastLineEndingInACarriageReturnReadsBack)
{
    ProfileFile file("[SIGNED]\r\nname=x\r");
    ASSERT_TRUE(platform::WriteProfileString("GOT", "name", "y", file.path.string()));
    EXPECT_EQ(platform::ReadProfileString("GOT", "name", "missing", file.path.string()), "y");
    EXPECT_EQ(platform::ReadProfileString("SIGNED", "name", "missing", file.path.string()), "x");
    EXPECT_EQ(file.Content(), "[SIGNED]\r\nname=x\r\n[GOT]\r\nname=y\r\n");
}

TEST(ProfileLineEnds, ANewKeyAfterALastLineEndingInACarriageReturnReadsBack)
{
    ProfileFile file("[SIGNED]\r\nname=x\r");
    ASSERT_TRUE(platform::WriteProfileString("SIGNED", "other", "y", file.path.string()));
    EXPECT_EQ(platform::ReadProfileString("SIGNED", "other", "missing", file.path.string()), "y");
    EXPECT_EQ(platform::ReadProfileString("SIGNED", "name", "missing", file.path.string()), "x");
}
