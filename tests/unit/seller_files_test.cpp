// The seller's files: the 3262-byte window icon, the database file name made
// from the account name, and the claim (a lock in the lock place) that keeps
// a second copy away.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/program_dir.h"
#include "signin/seller_database.h"
#include "signin/window_icon.h"

namespace fs = std::filesystem;

namespace {

using Outcome = SellerClaim::Outcome;

std::uint32_t Read(const std::string& bytes, size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

TEST(WindowIcon, HeaderFieldsPixelsBottomUpAndZeroMask)
{
    // A known 32 × 32 24-bit bitmap file: 54 header bytes, then rows bottom
    // first; every pixel says its row and column.
    std::string bitmap(54, 'H');
    for (int row = 31; row >= 0; --row)
        for (int column = 0; column < 32; ++column) bitmap += {char(row), char(column), char(0x7F)};
    const std::string icon = IconFileFromBitmap(bitmap);
    ASSERT_EQ(icon.size(), 3262u);
    const struct {
        size_t offset;
        int size;
        std::uint32_t value;
    } fields[] = {{0, 2, 0},   {2, 2, 1},   {4, 2, 1},  {6, 1, 32},    {7, 1, 32},  {8, 1, 0},
                  {9, 1, 0},   {10, 2, 0},  {12, 2, 0}, {14, 4, 3240}, {18, 4, 22}, {22, 4, 40},
                  {26, 4, 32}, {30, 4, 64}, {34, 2, 1}, {36, 2, 24},   {38, 4, 0},  {42, 4, 3200},
                  {46, 4, 0},  {50, 4, 0},  {54, 4, 0}, {58, 4, 0}};
    for (const auto& f : fields) EXPECT_EQ(Read(icon, f.offset, f.size), f.value) << "offset " << f.offset;
    // First pixel bytes are the bottom row (31), column 0; the last pixel is row 0, column 31.
    EXPECT_EQ(icon.substr(62, 3), std::string({char(31), char(0), char(0x7F)}));
    EXPECT_EQ(icon.substr(62 + 3069, 3), std::string({char(0), char(31), char(0x7F)}));
    EXPECT_EQ(icon.substr(3134), std::string(128, '\0'));
    // Too short a bitmap leaves the template as it is.
    EXPECT_EQ(IconFileFromBitmap("short"), WindowIconTemplate());
}

TEST(SellerDatabase, UnsafeAccountNamesStayInsideTheProgramDirectory)
{
    const struct {
        std::string nick, fileName;
    } cases[] = {
        {"seller", "seller"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
        {"..", ".."},
        {"a\\b", "a%5Cb"},
        {"50%", "50%25"},
        {"a%2Fb", "a%252Fb"},  // distinct from "a/b"
        {"x\ny", "x%0Ay"},
        {"\xB1\x5C", "\xB1\x5C"},  // a double-byte character with a "\" trail byte
        {"\x80%", "\x80%25"},      // 0x80 (the euro sign) is a character of one byte
        {"\xFF/", "\xFF%2F"},      // and so is 0xFF
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeFileNameOfNick(c.nick), c.fileName) << c.nick;
    platform::SetProgramDirectory("/opt/dorvan");
    EXPECT_EQ(SellerDatabasePath("../x"), "/opt/dorvan/..%2Fx.DB");
    EXPECT_EQ(SellerDatabasePath(""), "/opt/dorvan/.DB");
    platform::SetProgramDirectory("");
}

TEST(SellerDatabase, ASecondClaimForTheSameSellerFailsAndLeavesTheFile)
{
    const fs::path directory = fs::temp_directory_path() / ("dorvan-claim-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    platform::SetProgramDirectory(directory.native());
    const std::string path = (directory / "seller.DB").string();
    std::ofstream(path) << "old run";
    ASSERT_EQ(ClaimSellerDatabase(path).outcome, Outcome::kClaimed);
    EXPECT_FALSE(fs::exists(path));  // the old file is deleted
    std::ofstream(path) << "this run";
    EXPECT_EQ(ClaimSellerDatabase(path).outcome, Outcome::kTaken);  // the same seller again
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(ClaimSellerDatabase((directory / "other.DB").string()).outcome, Outcome::kClaimed);
    platform::SetProgramDirectory("");
    fs::remove_all(directory);
}

// A build and the installed copy keep their databases in different folders
// but meet at one lock per seller, in the lock place.
TEST(SellerDatabase, TheSellersLockIsOneWhateverFolderHoldsTheDatabase)
{
    const fs::path base = fs::temp_directory_path() / ("dorvan-lock-place-" + std::to_string(::getpid()));
    const fs::path locks = base / "locks", build = base / "build", installed = base / "user";
    for (const fs::path& folder : {locks, build, installed}) fs::create_directories(folder);
    platform::SetProgramDirectory(locks.native());
    EXPECT_EQ(SellerLockPath((build / "seller.DB").native()), (locks / "seller.DB.lock").native());
    EXPECT_EQ(SellerLockPath((installed / "seller.DB").native()), (locks / "seller.DB.lock").native());
    EXPECT_EQ(SellerLockPath("seller.DB"), (locks / "seller.DB.lock").native());

    ASSERT_EQ(ClaimSellerDatabase((build / "seller.DB").native()).outcome, Outcome::kClaimed);
    std::ofstream(installed / "seller.DB") << "the other copy's";
    EXPECT_EQ(ClaimSellerDatabase((installed / "seller.DB").native()).outcome, Outcome::kTaken);
    EXPECT_TRUE(fs::exists(installed / "seller.DB"));
    EXPECT_EQ(ClaimSellerDatabase((installed / "other.DB").native()).outcome, Outcome::kClaimed);
    EXPECT_TRUE(fs::exists(locks / "seller.DB.lock"));
    EXPECT_FALSE(fs::exists(build / "seller.DB.lock"));
    platform::SetProgramDirectory("");
    fs::remove_all(base);
}

// The folder keeps the file system's bytes; only the name made from the
// account name (code page 936) is converted.
TEST(SellerDatabase, PathKeepsTheFoldersBytesAndConvertsTheAccountName)
{
    const struct {
        std::string directory;
        platform::Text nick;
        std::string path;
    } cases[] = {
        {"/opt/dorvan", "seller", "/opt/dorvan/seller.DB"},
        {"/home/bj\xC3\xB6rn/dorvan", "seller", "/home/bj\xC3\xB6rn/dorvan/seller.DB"},
        {"/home/\xE7\x94\xA8\xE6\x88\xB7", "\xC2\xF2\xBC\xD2",  // "用户" folder, "买家" nick
         "/home/\xE7\x94\xA8\xE6\x88\xB7/\xE4\xB9\xB0\xE5\xAE\xB6.DB"},
        {"/opt/\xFF", "bj?rn", "/opt/\xFF/bj?rn.DB"},  // a folder name that is no UTF-8
    };
    for (const auto& c : cases) {
        platform::SetProgramDirectory(c.directory);
        EXPECT_EQ(SellerDatabasePath(c.nick), c.path) << c.directory;
    }
    platform::SetProgramDirectory("");
}

TEST(SellerDatabase, ClaimWorksInAFolderWhoseNameHasNoCodeIn936)
{
    const fs::path directory =
        fs::temp_directory_path() / ("dorvan-claim-bj\xC3\xB6rn-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    platform::SetProgramDirectory(directory.native());
    const platform::FilePath path = SellerDatabasePath("\xC2\xF2\xBC\xD2");  // 买家
    std::ofstream(directory / "\xE4\xB9\xB0\xE5\xAE\xB6.DB") << "old run";
    ASSERT_EQ(ClaimSellerDatabase(path).outcome, Outcome::kClaimed);
    EXPECT_FALSE(fs::exists(directory / "\xE4\xB9\xB0\xE5\xAE\xB6.DB"));  // the old file is deleted
    EXPECT_TRUE(fs::exists(directory / "\xE4\xB9\xB0\xE5\xAE\xB6.DB.lock"));
    platform::SetProgramDirectory("");
    fs::remove_all(directory);
}

// A lock that cannot be made is no sign of another copy: the claim says
// where and why, and leaves the old database file alone.
TEST(SellerDatabase, ALockFolderThatCannotBeWrittenIsReportedWithItsReason)
{
    const fs::path base = fs::temp_directory_path() / ("dorvan-no-lock-" + std::to_string(::getpid()));
    fs::create_directories(base);
    std::ofstream(base / "not-a-folder") << "a file where the lock place would be";
    platform::SetProgramDirectory((base / "not-a-folder").native());
    std::ofstream(base / "seller.DB") << "old run";
    const SellerClaim claim = ClaimSellerDatabase((base / "seller.DB").native());
    EXPECT_EQ(claim.outcome, Outcome::kNoLock);
    EXPECT_EQ(claim.lockFolder, (base / "not-a-folder").native());
    EXPECT_EQ(claim.error, ENOTDIR);
    EXPECT_TRUE(fs::exists(base / "seller.DB"));
    platform::SetProgramDirectory("");
    fs::remove_all(base);
}

}  // namespace

TEST(SellerDatabase, ASlashAfterALeadByteIsEscapedAsAnyOtherSlash)
{
    // 0x81 before a byte below 0x40 is no double-byte character: the "/"
    // after it stands on its own.
    EXPECT_EQ(SafeFileNameOfNick("\x81/.."), "\x81%2F..");
    EXPECT_EQ(SafeFileNameOfNick("\xB1\\\x81\x01"), "\xB1\\\x81%01");  // B1 5C is a character
    EXPECT_EQ(SafeFileNameOfNick("\x81\x40/"), "\x81\x40%2F");
}
