// The start of work in the real program against the demo marketplace: the
// guard against a second copy for the same seller (and none between
// different sellers), the seller's database named safely, and the end of
// the program when the seller centre gives no avatar.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_on_desktop_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Fixture for starting the program under test without the desktop tools; InodeOf tells whether the
// database at a path is still the same file.
class StartWorkTest : public ProgramOnDesktopTest {
protected:
    StartWorkTest() : ProgramOnDesktopTest({.desktopTools = false}) {}

    // Gives 0 when stat fails, so 0 stands for "no file there". A replaced file shows up as a
    // different inode at the same path.
    static ino_t InodeOf(const fs::path& path)
    {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }
};

TEST_F(StartWorkTest, SecondCopyForTheSameSellerEndsWhileTheFirstGoesOn)
{
    DemoMarket market;
    ASSERT_TRUE(market.Start({"--orders", "12", "--seed", "5", "--auto-sign-in"}, folder_));
    // The seller name comes from the demo market's state. The program keeps that seller's database
    // as "<seller>.DB" in its directory, and the test watches that path.
    const std::string seller = market.ControlJson("state")["seller"].toString().toStdString();
    const fs::path programDir = folder_ / "program";
    const fs::path database = programDir / (seller + ".DB");

    ProgramCopy first;
    ASSERT_TRUE(first.Start(market.Base(), programDir, folder_, "first"));
    QJsonObject firstState;
    // Waiting for the filled grid means the first copy has signed in and created its database
    // before the second copy starts.
    ASSERT_TRUE(first.WaitForState(GridFilled, kSignInTimeout, &firstState)) << first.Log();
    const ino_t firstDatabase = InodeOf(database);
    // A nonzero inode shows that the first copy's database exists.
    ASSERT_NE(firstDatabase, 0u);

    ProgramCopy second;
    ASSERT_TRUE(second.Start(market.Base(), programDir, folder_, "second"));
    QJsonObject secondState;
    // The second copy stops at a modal dialog, whose title and text must be the double sign-in
    // refusal.
    ASSERT_TRUE(second.WaitForState([](const QJsonObject& s) { return s["modal"].isObject(); },
                                    kSignInTimeout, &secondState))
        << second.Log();
    EXPECT_EQ(secondState["modal"].toObject()["title"].toString(), kCannotSignInTwice);
    EXPECT_EQ(secondState["modal"].toObject()["text"].toString(), kAlreadySignedIn);
    // Nothing of the first copy's database was touched.
    EXPECT_EQ(InodeOf(database), firstDatabase);

    // Closing the dialog must end the second copy with exit code 0. An empty optional would mean
    // it was still running at the timeout.
    second.Command("close-dialog");
    const std::optional<int> exitCode = second.Process().WaitForExit(kStartTimeout);
    ASSERT_TRUE(exitCode.has_value()) << second.Log();
    EXPECT_EQ(*exitCode, 0);

    // The first copy keeps going unchanged: same row count, refresh timer still at its interval,
    // no dialog.
    EXPECT_TRUE(first.Process().Running());
    EXPECT_EQ(InodeOf(database), firstDatabase);
    const QJsonObject firstNow = first.State();
    EXPECT_EQ(firstNow["rowCount"], firstState["rowCount"]);
    EXPECT_EQ(firstNow["timer1Interval"].toInt(), kRefreshIntervalMs);
    EXPECT_TRUE(firstNow["modal"].isNull());
}

TEST_F(StartWorkTest, CopiesForDifferentSellersWorkSideBySideWithSafeDatabaseNames)
{
    // A seller whose account name would lead out of the program directory.
    DemoMarket market, otherMarket;
    ASSERT_TRUE(market.Start({"--orders", "8", "--seed", "5", "--auto-sign-in"}, folder_));
    ASSERT_TRUE(
        otherMarket.Start({"--orders", "8", "--seed", "6", "--auto-sign-in", "--seller", "../out/shop"},
                          folder_, "other-market"));
    const std::string seller = market.ControlJson("state")["seller"].toString().toStdString();
    const fs::path programDir = folder_ / "program";

    ProgramCopy first, other;
    ASSERT_TRUE(first.Start(market.Base(), programDir, folder_, "first"));
    // Both copies share one program directory. Their sellers differ, so the guard against a second
    // copy must stop neither.
    ASSERT_TRUE(other.Start(otherMarket.Base(), programDir, folder_, "other"));
    QJsonObject otherState;
    ASSERT_TRUE(first.WaitForState(GridFilled, kSignInTimeout)) << first.Log();
    ASSERT_TRUE(other.WaitForState(GridFilled, kSignInTimeout, &otherState)) << other.Log();

    // The window caption shows the seller name as given, with no escaping.
    EXPECT_EQ(otherState["caption"].toString(), QStringLiteral("../out/shop"));
    EXPECT_TRUE(fs::is_regular_file(programDir / (seller + ".DB")));
    EXPECT_TRUE(fs::is_regular_file(programDir / "..%2Fout%2Fshop.DB"));
    EXPECT_FALSE(fs::exists(folder_ / "out"));
    EXPECT_TRUE(first.Process().Running());
    EXPECT_TRUE(other.Process().Running());
}

TEST_F(StartWorkTest, SellerCentreReplyWithoutAvatarEndsTheProgram)
{
    DemoMarket market;
    ASSERT_TRUE(market.Start(
        {"--orders", "6", "--seed", "2", "--auto-sign-in", "--fault", "myseller:1:http500"}, folder_));
    const fs::path programDir = folder_ / "program";
    ProgramCopy program;
    ASSERT_TRUE(program.Start(market.Base(), programDir, folder_, "dorvan"));

    // The program must end by itself within the sign-in timeout.
    const std::optional<int> exitCode = program.Process().WaitForExit(kSignInTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "still running or crashed:\n" << program.Log();
    EXPECT_EQ(*exitCode, 0);
    // It asked for the layout once, then for no orders.
    EXPECT_EQ(market.CountRequests("myseller", "/ajaxProxy.do"), 1);
    EXPECT_EQ(market.CountRequests("trade", "/trade/itemlist/asyncSold.htm"), 0);
    // Ending at this point leaves no Config.ini in the program directory.
    EXPECT_FALSE(fs::exists(programDir / "Config.ini"));
}

}  // namespace
}  // namespace e2e
