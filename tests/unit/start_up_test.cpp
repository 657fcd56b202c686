// The created event of the main window without a window: the browser
// settings written into the current user's registry, the engine version they
// depend on, the order grid's columns, and the end-of-program clean-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/program_dir.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "shell/on_main_window_created.h"
#include "shell/query_ie_major_version.h"
#include "shell/set_up_order_grid_columns.h"
#include "shell/shell_texts.h"
#include "shell/shut_down.h"
#include "tests/support/fake_grid.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::RegistryHive;
using platform::Text;

// Registry keys under the current user; the value name under each is the program's file name.
const Text kGpuKey = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_GPU_RENDERING";
const Text kEmulationKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

// SetUp needs the scratch registry to be made, and TearDown clears the program file name so that
// no later test sees the one set here.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registry_.Made()); }

    void TearDown() override { platform::SetProgramFileName(""); }

    // The machine's Internet Explorer key with the given "Version" text, or
    // without the value at all.
    void WriteMachineVersion(const std::optional<std::string>& version)
    {
        // Truncating replaces the whole machine file on each call, so no earlier case's Version
        // lingers; the key line is always written, so std::nullopt gives a key without the value.
        std::ofstream file(registry_.LocalMachineFile(), std::ios::trunc);
        file << "[SOFTWARE\\Microsoft\\Internet Explorer]\n";
        if (version) file << "Version=" << *version << "\n";
    }

    // Removing the current user's file before each case keeps an earlier case's emulation value
    // from meeting a std::nullopt expectation.
    void ForgetCurrentUserValues() { std::filesystem::remove(registry_.CurrentUserFile()); }

    const test_support::ScratchRegistry registry_{"start_up_test"};
};

// The major version is the field between the first and second dots: "9.11.9600.16428" gives 11;
// with fewer than two dots, an empty or non-numeric field, or a zero field, the result is 0, while
// an empty first field, as in ".7.", still gives 7.
TEST_F(StartUpTest, IeMajorVersionIsTheSecondDotField)
{
    // "9." plus 120 digits puts the second dot at byte 122, past the 99 bytes read.
    const std::string longSecondField = "9." + std::string(120, '1') + ".5";
    const struct {
        std::optional<std::string> version;
        int expected;
    } cases[] = {
        {"9.11.9600.16428", 11},
        {"9.10.9200.16384", 10},
        {"9.9.8112.16421", 9},
        {"9.8.1.1", 8},
        {"8.0.6001.18702", 0},
        {"9.0.8112.16421", 0},
        {"11", 0},
        {"", 0},
        {"9.11", 0},     // only one dot
        {"9..11.1", 0},  // empty field between the dots
        {".7.", 7},
        {"9.x.1", 0},
        {std::nullopt, 0},
        // Only the first 99 bytes are read: the second dot lies beyond them.
        {longSecondField, 0},
    };
    for (const auto& c : cases) {
        WriteMachineVersion(c.version);
        EXPECT_EQ(QueryIeMajorVersion(), c.expected) << c.version.value_or("(no value)");
    }
}

// The fixture never writes the machine file here, so there is no Internet Explorer key at all.
TEST_F(StartUpTest, MissingMachineKeyGivesZero)
{
    EXPECT_EQ(QueryIeMajorVersion(), 0);
}

// The GPU value is 1 in every case, even without a version; the emulation value is 10000 for major
// version 10 or more (12 included), 9999 for 9 and 8888 for 8, and it is not written below 8 or
// when no version is read.
TEST_F(StartUpTest, CreatedEventWritesBrowserSettingsUnderTheProgramName)
{
    const struct {
        std::optional<std::string> version;
        std::optional<std::uint32_t> emulation;
    } cases[] = {
        {"9.11.9600.16428", 10000u}, {"9.10.9200.16384", 10000u}, {"9.12.1.1", 10000u},
        {"9.9.8112.16421", 9999u},   {"9.8.6001.1", 8888u},       {"8.0.6001.18702", std::nullopt},
        {"9.7.1.1", std::nullopt},   {"9.11", std::nullopt},      {std::nullopt, std::nullopt},
    };
    platform::SetProgramFileName("dorvan.exe");
    for (const auto& c : cases) {
        ForgetCurrentUserValues();
        WriteMachineVersion(c.version);
        OnMainWindowCreated();
        const std::string label = c.version.value_or("(no value)");
        EXPECT_EQ(platform::RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, "dorvan.exe"),
                  std::optional<std::uint32_t>(1u))
            << label;
        EXPECT_EQ(platform::RegistryReadDword(RegistryHive::CurrentUser, kEmulationKey, "dorvan.exe"),
                  c.emulation)
            << label;
    }
}

TEST_F(StartUpTest, EachProgramFileNameGetsItsOwnValues)
{
    WriteMachineVersion("9.9.8112.16421");
    // The second name holds a double-byte character whose trail byte is a
    // backslash: it still is one value name, not a key and a value.
    const Text chineseName = platform::GbkFromUtf8("物流癨.exe");
    // Checks that the converted name really holds a backslash byte, so the case below tests what
    // it means to.
    ASSERT_NE(chineseName.find('\\'), Text::npos);
    for (const Text& name : {Text("dorvan.exe"), chineseName}) {
        platform::SetProgramFileName(name);
        OnMainWindowCreated();
    }
    for (const Text& name : {Text("dorvan.exe"), chineseName}) {
        EXPECT_EQ(platform::RegistryReadDword(RegistryHive::CurrentUser, kGpuKey, name),
                  std::optional<std::uint32_t>(1u));
        EXPECT_EQ(platform::RegistryReadDword(RegistryHive::CurrentUser, kEmulationKey, name),
                  std::optional<std::uint32_t>(9999u));
    }
}

// SetUpOrderGridColumns works on the global 高级表格1, so the local fake grid is put there for the
// call and removed right after, leaving no pointer to it once the test ends.
TEST_F(StartUpTest, OrderGridGetsHeaderRowAndWidths)
{
    test_support::FakeGrid grid(kGridColumnCount);
    高级表格1 = &grid;
    SetUpOrderGridColumns();
    高级表格1 = nullptr;

    const Text titles[] = {texts::kOrderNumberTitle, texts::kBuyerTitle,  texts::kLogisticsNumberTitle,
                           texts::kWaybillTitle,     texts::kStatusTitle, texts::kLatestTimeTitle,
                           texts::kLatestEventTitle};
    // The third column, the logistics number, gets width 0.
    const int widths[] = {140, 150, 0, 190, 60, 140, 480};
    EXPECT_EQ(grid.RowCount(), 1);
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(grid.Cell(0, column), titles[column]) << column;
        EXPECT_EQ(grid.ColumnWidth(column), widths[column]) << column;
    }
    // The titles are stored in code page 936; converted back to UTF-8, column 5 reads "最新更新时间".
    EXPECT_EQ(platform::Utf8FromGbk(grid.Cell(0, 5)), "最新更新时间");
}

// ShutDown deletes the three heap objects, sets their globals to null and empties the seller's
// nick and avatar.
TEST_F(StartUpTest, ShutDownDestroysDatabaseObjectsAndForgetsTheSeller)
{
    ok1Table = new platform::SqliteTable;
    ok2Table = new platform::SqliteTable;
    orderDb = new platform::SqliteDB;
    sellerNick = "seller";
    // The explicit length of 6 keeps the bytes after the embedded NUL in the avatar text.
    sellerAvatar = std::string("\x89PNG\0\1", 6);
    ShutDown();
    EXPECT_EQ(ok1Table, nullptr);
    EXPECT_EQ(ok2Table, nullptr);
    EXPECT_EQ(orderDb, nullptr);
    EXPECT_TRUE(sellerNick.empty());
    EXPECT_TRUE(sellerAvatar.empty());
    ShutDown();  // a second run finds nothing left to free
}

}  // namespace
