// The file-backed registry stand-in.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace {

using platform::RegistryHive;
using platform::RegistryReadDword;
using platform::RegistryReadText;
using platform::RegistryWriteDword;
using platform::RegistryWriteText;
using platform::Text;

const Text kGpuKey = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_GPU_RENDERING";
const Text kIeKey = "SOFTWARE\\Microsoft\\Internet Explorer";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.empty());
        userFile_ = folder_ + "/config/dorvan/registry-hkcu.ini";  // folders not there yet
        machineFile_ = folder_ + "/registry-hklm.ini";
        platform::SetRegistryFiles(userFile_, machineFile_);
    }
    void TearDown() override { platform::SetRegistryFiles("", ""); }
    void WriteMachineFile(const std::string& content)
    {
        std::ofstream(machineFile_, std::ios::binary) << content;
    }
    std::string UserFileContent()
    {
        std::ifstream in(userFile_, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    const test_support::ScratchFolder scratch_{"dorvan-registry"};
    const std::string folder_ = scratch_.Path().string();
    std::string userFile_;
    std::string machineFile_;
};

TEST_F(RegistryTest, WrittenDwordsReadBack)
{
    for (std::uint32_t value : {0u, 1u, 9999u, 10000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "dorvan", value));
        EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "dorvan"), value);
    }
    // A dword is no text value.
    EXPECT_EQ(RegistryReadText(RegistryHive::CurrentUser, kGpuKey, "dorvan", 100), "");
}

TEST_F(RegistryTest, WrittenTextsReadBackAsWrittenAndReplaceADword)
{
    const Text key = "Software\\Dorvan\\Export";
    // Folder names as a seller's may be: Chinese (code page 936), blanks at
    // either end, characters the file uses itself, one that looks like a
    // number value, and an empty one.
    const std::vector<Text> texts = {platform::GbkFromUtf8("/home/卖家/文档/导出"),
                                     " /tmp/a b ",
                                     "50%[x]=;#y",
                                     "dword:00000001",
                                     "line\nbreak",
                                     ""};
    for (const Text& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(RegistryWriteText(RegistryHive::CurrentUser, key, "Folder", text));
        EXPECT_EQ(RegistryReadText(RegistryHive::CurrentUser, key, "Folder", 1024), text);
        EXPECT_FALSE(RegistryReadDword(RegistryHive::CurrentUser, key, "Folder"));
    }
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, key, "Folder", 7));
    ASSERT_TRUE(RegistryWriteText(RegistryHive::CurrentUser, key, "Folder", "/srv"));
    EXPECT_EQ(RegistryReadText(RegistryHive::CurrentUser, key, "Folder", 1024), "/srv");
    // A text ends at its first zero byte; the machine's hive is never written.
    ASSERT_TRUE(RegistryWriteText(RegistryHive::CurrentUser, key, "Folder", Text("/a\0/b", 5)));
    EXPECT_EQ(RegistryReadText(RegistryHive::CurrentUser, key, "Folder", 1024), "/a");
    EXPECT_FALSE(RegistryWriteText(RegistryHive::LocalMachine, key, "Folder", "/srv"));
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreAsciiCase)
{
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "Dorvan.EXE", 1));
    const Text upperKey =
        "SOFTWARE\\MICROSOFT\\INTERNET EXPLORER\\MAIN\\FEATURECONTROL\\feature_gpu_rendering";
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, upperKey, "dorvan.exe"), 1u);
    // Writing under another spelling replaces the value instead of adding one.
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, upperKey, "DORVAN.exe", 2));
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "Dorvan.EXE"), 2u);
    EXPECT_EQ(UserFileContent().find("dword:00000001"), std::string::npos);
    // Only ASCII letters fold: GBK characters whose trail bytes are letters
    // ("\x81\x41" vs "\x81\x61") stay distinct.
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "\x81\x41", 3));
    EXPECT_FALSE(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "\x81\x61"));
}

TEST_F(RegistryTest, ValueNamesHoldingProgramFileNamesStayApart)
{
    // File names may hold anything the file system allows.
    const Text names[] = {"dorvan",    "dorvan.exe",           "a=b.exe",
                          "[x].exe",   " spaced .exe",         "%41.exe",
                          ";semi.exe", "\xB6\xA9\xB5\xA5.exe", "line\nbreak"};
    std::uint32_t data = 100;
    for (const Text& name : names) {
        ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, name, data++));
    }
    data = 100;
    for (const Text& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, name), data++);
    }
    EXPECT_FALSE(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "A.exe"));
}

TEST_F(RegistryTest, MissingFileKeyOrValueReadsEmpty)
{
    EXPECT_FALSE(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "dorvan"));
    EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey, "Version", 100), "");
    WriteMachineFile("[" + kIeKey + "]\nVersion=9.11.9600.16428\n");
    EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey + "\\Sub", "Version", 100), "");
    EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey, "svcVersion", 100), "");
    EXPECT_EQ(RegistryReadText(RegistryHive::CurrentUser, kIeKey, "Version", 100), "");
}

TEST_F(RegistryTest, HandWrittenMachineFileIsRead)
{
    WriteMachineFile(
        "; written by the administrator\r\n"
        "[software\\microsoft\\internet explorer\\]\r\n"
        "  Version = 9.11.9600.16428  \r\n"
        "Other=sz:dword:12\r\n"
        "[Other]\r\n"
        "Version=1.0\r\n");
    EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey, "Version", 100), "9.11.9600.16428");
    EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey, "Other", 100), "dword:12");
}

TEST_F(RegistryTest, ReadTextKeepsAtMostMaxBytesMinusOne)
{
    WriteMachineFile("[" + kIeKey + "]\nVersion=9.11.9600.16428\nName=ab\xD6\xD0\n");
    struct Case {
        Text valueName;
        int maxBytes;
        Text expected;
    };
    const Case cases[] = {
        {"Version", 100, "9.11.9600.16428"},
        {"Version", 16, "9.11.9600.16428"},
        {"Version", 15, "9.11.9600.1642"},
        {"Version", 5, "9.11"},
        {"Version", 1, ""},
        {"Version", 0, ""},
        {"Version", -3, ""},
        {"Name", 4, "ab"},  // no half character
        {"Name", 5, "ab\xD6\xD0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueName + " " + std::to_string(c.maxBytes));
        EXPECT_EQ(RegistryReadText(RegistryHive::LocalMachine, kIeKey, c.valueName, c.maxBytes), c.expected);
    }
}

TEST_F(RegistryTest, WritesKeepOtherContentOfTheFile)
{
    const Text emulationKey =
        "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
    std::filesystem::create_directories(std::filesystem::path(userFile_).parent_path());
    std::ofstream(userFile_) << "; keep me\n[Unrelated]\nx=dword:00000007\n";
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "dorvan", 1));
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, emulationKey, "dorvan", 10000));
    ASSERT_TRUE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "other", 5));
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, "Unrelated", "x"), 7u);
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "dorvan"), 1u);
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, emulationKey, "dorvan"), 10000u);
    EXPECT_EQ(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "other"), 5u);
    EXPECT_EQ(UserFileContent().rfind("; keep me\n", 0), 0u);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(userFile_).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(RegistryTest, UnwritableLocationFailsQuietly)
{
    // A folder in the way is a plain file: no folder can be created there.
    const std::string blocker = folder_ + "/blocker";
    std::ofstream(blocker) << "x";
    platform::SetRegistryFiles(blocker + "/dorvan/registry-hkcu.ini", machineFile_);
    EXPECT_FALSE(RegistryWriteDword(RegistryHive::CurrentUser, kGpuKey, "dorvan", 1));
    EXPECT_FALSE(RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "dorvan"));
    // The machine hive is never written.
    EXPECT_FALSE(RegistryWriteDword(RegistryHive::LocalMachine, kIeKey, "Version", 1));
    EXPECT_FALSE(std::filesystem::exists(machineFile_));
}

}  // namespace
