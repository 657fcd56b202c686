// Section and key names asked for with blanks at their ends: the names in
// the file lose their blanks on reading, so an asked name loses them too, on
// writing as on reading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/profile.h"

namespace {

namespace fs = std::filesystem;

struct ProfileFile {
    fs::path path =
        fs::temp_directory_path() / ("dorvan-profile-names-" + std::to_string(::getpid()) + ".ini");
    explicit ProfileFile(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    ~ProfileFile() { fs::remove(path); }
    std::string Content() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST(ProfileNames, NamesWithBlanksAtTheirEndsAreWrittenWhereTheyAreRead)
{
    const std::string before = "[A]\r\nk=1\r\n[ B ]\r\n k =2\r\n";
    const struct {
        const char* section;
        const char* key;
        std::string after;
    } cases[] = {
        {"A ", "k", "[A]\r\nk=v\r\n[ B ]\r\n k =2\r\n"},
        {"A\t", "k \t", "[A]\r\nk=v\r\n[ B ]\r\n k =2\r\n"},
        {"b ", "K ", "[A]\r\nk=1\r\n[ B ]\r\nK=v\r\n"},
        {"A ", "new ", "[A]\r\nk=1\r\nnew=v\r\n[ B ]\r\n k =2\r\n"},
        {"C \t", "k ", before + "[C]\r\nk=v\r\n"},
    };
    for (const auto& c : cases) {
        ProfileFile file(before);
        const std::string path = file.path.string();
        for (int write = 0; write < 2; ++write)
            EXPECT_TRUE(platform::WriteProfileString(c.section, c.key, "v", path)) << c.section << c.key;
        EXPECT_EQ(file.Content(), c.after) << c.section << "/" << c.key;
        EXPECT_EQ(platform::ReadProfileString(c.section, c.key, "missing", path), "v") << c.section << c.key;
    }
}

TEST(ProfileNames, ANameOfBlanksAloneIsNoName)
{
    ProfileFile file("[A]\r\nk=1\r\n");
    const std::string path = file.path.string();
    EXPECT_FALSE(platform::WriteProfileString(" \t", "k", "v", path));
    EXPECT_FALSE(platform::WriteProfileString("A", " ", "v", path));
    EXPECT_EQ(platform::ReadProfileString("A", " \t", "d", path), "");
    EXPECT_EQ(file.Content(), "[A]\r\nk=1\r\n");
}

}  // namespace
