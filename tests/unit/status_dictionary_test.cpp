// The status dictionary file and the profile functions under it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/status_dictionary.h"
#include "common/texts.h"
#include "platform/profile.h"
#include "platform/program_dir.h"

namespace fs = std::filesystem;
using platform::Text;

namespace {

class StatusDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ =
            fs::temp_directory_path() / ("dorvan-dict-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        previous_ = platform::ProgramDirectory();
        platform::SetProgramDirectory(directory_.string());
    }
    void TearDown() override
    {
        platform::SetProgramDirectory(previous_);
        fs::remove_all(directory_);
    }
    std::string FileContent() const
    {
        std::ifstream in(directory_ / "Config.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& content) const
    {
        std::ofstream(directory_ / "Config.ini", std::ios::binary) << content;
    }

    fs::path directory_;
    Text previous_;
};

TEST_F(StatusDictionaryTest, SeedWritesTheExactDefaultTextOnlyWhenNothingIsThere)
{
    SeedStatusDictionary();
    const std::string content = FileContent();
    EXPECT_EQ(content.size(), 633u);
    EXPECT_EQ(content.substr(0, 24), "[CONSIGN]\r\nname=\xD2\xD1\xB7\xA2\xBB\xF5\r\n");
    EXPECT_EQ(content.substr(content.size() - 34),
              "[SC_OUTBOUND_SUCCESS]\r\nname=" + texts::kTransitWarehouse);
    EXPECT_EQ(content, DefaultStatusDictionaryText());

    // An edited file, or an empty one, is never touched again.
    WriteFile("");
    SeedStatusDictionary();
    EXPECT_EQ(FileContent(), "");
    // A folder of that name counts as existing.
    fs::remove(directory_ / "Config.ini");
    fs::create_directory(directory_ / "Config.ini");
    SeedStatusDictionary();
    EXPECT_TRUE(fs::is_directory(directory_ / "Config.ini"));
}

TEST_F(StatusDictionaryTest, LookUpAsTheTracesNeedIt)
{
    SeedStatusDictionary();
    WriteFile(FileContent() + "\r\n[NONAME]\r\nother=x");
    const struct {
        Text code;
        Text expected;
    } cases[] = {
        {"CONSIGN", texts::kShipped},
        {"consign", texts::kShipped},  // sections match without regard to case
        {"TMS_FAILED", texts::kRefused},
        {"SC_OUTBOUND_SUCCESS", texts::kTransitWarehouse},  // last line, no line end
        {"UNKNOWN_CODE", texts::kInTransit},
        {"NONAME", texts::kInTransit},  // section without "name"
        {"", ""},                       // empty code: empty text, not the default
        {" \t", ""},
        {"  SIGNED", texts::kSigned},  // leading blanks dropped
    };
    for (const auto& c : cases) EXPECT_EQ(LookUpStatusWord(c.code), c.expected) << c.code;

    fs::remove(directory_ / "Config.ini");
    EXPECT_EQ(LookUpStatusWord("CONSIGN"), texts::kInTransit);
}

TEST_F(StatusDictionaryTest, ListAndSaveKeepFileOrderAndReplaceInPlace)
{
    SeedStatusDictionary();
    auto pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 21u);
    EXPECT_EQ(pairs[0].first, "CONSIGN");
    EXPECT_EQ(pairs[15], std::make_pair(Text("TMS_FAILED"), texts::kRefused));

    SaveStatusWord("consign", texts::kDelivering);  // existing section, other case
    SaveStatusWord("NEW_CODE", "xyz");              // any word is stored unchanged
    pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 22u);
    EXPECT_EQ(pairs[0], std::make_pair(Text("CONSIGN"), texts::kDelivering));
    EXPECT_EQ(pairs[21], std::make_pair(Text("NEW_CODE"), Text("xyz")));
    const std::string content = FileContent();
    EXPECT_EQ(content.substr(0, 11), "[CONSIGN]\r\n");
    EXPECT_NE(content.find("name=" + texts::kTransitWarehouse + "\r\n[NEW_CODE]\r\nname=xyz"),
              std::string::npos);

    fs::remove(directory_ / "Config.ini");
    EXPECT_TRUE(ListStatusCodes().empty());
}

TEST_F(StatusDictionaryTest, ProfileRulesForValuesKeysAndLongValues)
{
    const Text path = (directory_ / "p.ini").string();
    std::ofstream(path, std::ios::binary)
        << "; comment\r\n[A]\r\n Name = \"quoted\" \r\nk=1\r\n[B]\nk=2\n[a]\r\nk=3\r\n";
    EXPECT_EQ(platform::ReadProfileString("A", "NAME", "d", path), "quoted");
    EXPECT_EQ(platform::ReadProfileString("b", "K", "d", path), "2");
    EXPECT_EQ(platform::ReadProfileString("a", "k", "d", path), "1");  // first section of a name
    EXPECT_EQ(platform::ReadProfileString("A", "", "d", path), "");
    EXPECT_EQ(platform::ReadProfileSectionNames(path), (std::vector<Text>{"A", "B", "a"}));

    EXPECT_TRUE(platform::WriteProfileString("B", "new", "v", path));
    EXPECT_EQ(platform::ReadProfileString("B", "new", "d", path), "v");
    EXPECT_FALSE(platform::WriteProfileString("B", "k", "two\r\nlines", path));

    const Text longValue(20000, 'x');
    EXPECT_TRUE(platform::WriteProfileString("L", "name", longValue, path));
    EXPECT_EQ(platform::ReadProfileString("L", "name", "", path).size(), 10239u);
}

TEST_F(StatusDictionaryTest, SavesWhileLookupsReadNeverShowHalfAFile)
{
    SeedStatusDictionary();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop) {
            Text word = LookUpStatusWord("SC_OUTBOUND_SUCCESS");
            if (word != texts::kTransitWarehouse) ++wrong;
        }
    });
    for (int i = 0; i < 200; ++i) SaveStatusWord("CONSIGN", i % 2 ? texts::kShipped : texts::kDelivering);
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// 乚 (81 5D) ends in the byte of "]".
TEST_F(StatusDictionaryTest, ACodeWithABracketTrailByteIsSavedOnceAndFound)
{
    SeedStatusDictionary();
    const Text code = "\x81\x5D";
    SaveStatusWord(code, texts::kSigned);
    SaveStatusWord(code, texts::kRefused);
    SaveStatusWord(code, texts::kRefused);
    const auto pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 22u);  // one new section, not one per save
    EXPECT_EQ(pairs[21], std::make_pair(code, texts::kRefused));
    EXPECT_EQ(LookUpStatusWord(code), texts::kRefused);
    EXPECT_EQ(LookUpStatusWord("\x81"), texts::kInTransit);
}

// A code copied from a discovery line ("█ CONSIGN █") may bring a blank
// along at its end; the file's section names lose theirs on reading.
TEST_F(StatusDictionaryTest, ACodeEndingInBlanksIsSavedIntoTheSectionItNamesOnEverySave)
{
    const struct {
        Text code;
        Text section;  // the section that holds the word afterwards
        size_t sections;
    } cases[] = {
        {"CONSIGN ", "CONSIGN", 21},
        {"CONSIGN\t", "CONSIGN", 21},
        {"consign \t ", "CONSIGN", 21},
        {"TMS_FAILED  ", "TMS_FAILED", 21},
        // A new section is named without the blank.
        {"NEW_CODE ", "NEW_CODE", 22},
    };
    for (const auto& c : cases) {
        fs::remove(directory_ / "Config.ini");
        SeedStatusDictionary();
        for (int save = 0; save < 3; ++save) SaveStatusWord(c.code, texts::kDelivering);
        const auto pairs = ListStatusCodes();
        EXPECT_EQ(pairs.size(), c.sections) << c.code;
        size_t named = 0;
        for (const auto& [code, word] : pairs) {
            if (platform::LowerAscii(code) != platform::LowerAscii(c.section)) continue;
            ++named;
            EXPECT_EQ(word, texts::kDelivering) << c.code;
        }
        EXPECT_EQ(named, 1u) << c.code;
        EXPECT_EQ(LookUpStatusWord(c.section), texts::kDelivering) << c.code;
        EXPECT_EQ(LookUpStatusWord(c.code), texts::kDelivering) << c.code;
        EXPECT_EQ(FileContent().find(c.section + " "), std::string::npos) << c.code;
    }
}

TEST_F(StatusDictionaryTest, ASaveThroughALinkedConfigIniChangesTheFileItNamesAndKeepsItsMode)
{
    fs::create_directories(directory_ / "shared");
    const fs::path shared = directory_ / "shared" / "codes.ini";
    std::ofstream(shared, std::ios::binary) << DefaultStatusDictionaryText();
    fs::permissions(shared, fs::perms(0640));
    fs::create_symlink("shared/codes.ini", directory_ / "Config.ini");

    SaveStatusWord("CONSIGN", texts::kDelivering);
    SaveStatusWord("NEW_CODE", texts::kSigned);
    EXPECT_TRUE(fs::is_symlink(directory_ / "Config.ini"));
    EXPECT_EQ(LookUpStatusWord("CONSIGN"), texts::kDelivering);
    EXPECT_EQ(ListStatusCodes().size(), 22u);
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, fs::perms(0640));
    std::ifstream in(shared, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), FileContent());
}

// Made read-only by the seller: saving fails silently and leaves it whole.
TEST_F(StatusDictionaryTest, AReadOnlyConfigIniIsNotWritten)
{
    SeedStatusDictionary();
    fs::permissions(directory_ / "Config.ini", fs::perms(0444));
    SaveStatusWord("CONSIGN", texts::kDelivering);
    SaveStatusWord("NEW_CODE", texts::kSigned);
    EXPECT_EQ(FileContent(), DefaultStatusDictionaryText());
    EXPECT_EQ(fs::status(directory_ / "Config.ini").permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

TEST_F(StatusDictionaryTest, AByteOrderMarkLeftByAnEditorHidesNoSection)
{
    const std::string mark = "\xEF\xBB\xBF";
    WriteFile(mark + DefaultStatusDictionaryText());
    EXPECT_EQ(LookUpStatusWord("CONSIGN"), texts::kShipped);
    auto pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 21u);
    EXPECT_EQ(pairs[0], std::make_pair(Text("CONSIGN"), texts::kShipped));

    // Saving the first code changes it in place and keeps the mark.
    SaveStatusWord("CONSIGN", texts::kDelivering);
    pairs = ListStatusCodes();
    ASSERT_EQ(pairs.size(), 21u);
    EXPECT_EQ(pairs[0], std::make_pair(Text("CONSIGN"), texts::kDelivering));
    EXPECT_EQ(FileContent().substr(0, 14), mark + "[CONSIGN]\r\n");
}

// The program directory holds a character without a code in 936 ("ö").
TEST_F(StatusDictionaryTest, ConfigIniLandsInAProgramDirectoryOfAnyName)
{
    const fs::path folder = directory_ / "bj\xC3\xB6rn";
    fs::create_directories(folder);
    platform::SetProgramDirectory(folder.native());
    EXPECT_EQ(StatusDictionaryPath(), folder.native() + "/Config.ini");
    SeedStatusDictionary();
    EXPECT_EQ(fs::file_size(folder / "Config.ini"), 633u);
    SaveStatusWord("NEW_CODE", texts::kSigned);
    EXPECT_EQ(LookUpStatusWord("NEW_CODE"), texts::kSigned);
    EXPECT_EQ(ListStatusCodes().size(), 22u);
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

}  // namespace
