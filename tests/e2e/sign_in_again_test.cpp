// Signing in again without a restart, in the real program against the demo
// marketplace, worked with the mouse as a seller does: the marketplace ends
// the seller's session, the next refresh (asked for with a press on the
// status bar's last part) says so in red with one balloon, a press on that
// part brings the login page back over the grid, and the same seller's
// sign-in brings the same rows back with a fresh refresh; another seller's
// sign-in is refused, and no request of its session reaches the order
// passes.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_on_desktop_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const QString kSignInExpired = QStringLiteral("登录已失效，请重新登录");
const std::string kOtherSeller = "otherShop";

class SignInAgainTest : public ProgramOnDesktopTest {
protected:
    SignInAgainTest()
        : ProgramOnDesktopTest({.accessibilityBus = true,
                                .marketOptions = {"--orders", "14", "--seed", "9", "--auto-sign-in",
                                                  "--im-window", "--second-seller", kOtherSeller}})
    {}

    void SetUp() override
    {
        ProgramOnDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QJsonObject state;
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(GridFilledAndTraced, kGridTimeout, &state));
        sellerNick_ = state["sellerNick"].toString();
        rowsBefore_ = OrderNumbers(state);
    }

    static QStringList OrderNumbers(const QJsonObject& state)
    {
        QStringList numbers;
        for (const QJsonValue& row : state["rows"].toArray())
            numbers << row.toObject()["cells"].toArray().at(0).toString();
        return numbers;
    }

    // A click on the status bar's last part, where the seller sees it.
    void PressLastPart()
    {
        const QJsonObject place = program_.State()["geometry"].toObject();
        MouseClick(place["x"].toInt() + kLastStatusPartCentreX,
                   place["y"].toInt() + LastStatusPartCentreY(place["height"].toInt()));
    }

    // The marketplace ends every session; the refresh the seller asks for
    // finds it, says so in red and with one balloon.
    void SessionEndsAndARefreshFindsIt()
    {
        const int balloonsBefore = program_.State()["balloonCount"].toInt();
        ASSERT_NE(market_.Control("signout").find("\"ok\":true"), std::string::npos);
        PressLastPart();
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) {
                return s["status2"].toString() == kSignInExpired && s["status2Red"].toBool();
            },
            kGridTimeout, &state))
            << state["status2"].toString().toStdString();
        EXPECT_EQ(state["balloonCount"].toInt(), balloonsBefore + 1);
        EXPECT_EQ(state["lastBalloon"].toObject()["title"].toString(), sellerNick_);
        EXPECT_EQ(state["lastBalloon"].toObject()["text"].toString(), kSignInExpired);
        EXPECT_TRUE(state["status2Tip"].toString().contains(QStringLiteral("单击重新登录")));
        EXPECT_EQ(OrderNumbers(state), rowsBefore_) << "the grid keeps its rows";
    }

    // A press on the red part shows the login page over the grid.
    void PressBringsTheLoginPageBack()
    {
        const int historyBefore = History(program_.State()).size();
        PressLastPart();
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [&](const QJsonObject& s) {
                return FindInHistory(s, QJsonObject{{"paneVisible", true}, {"paneInFront", true}},
                                     historyBefore) >= 0;
            },
            kSignInTimeout, &state))
            << program_.Log();
    }

    // The same seller signed in again: the pane gone, the same rows, a fresh
    // refresh, no further balloon, the program still running.
    void ExpectSignedInAgain(int balloons)
    {
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) {
                return s["status2"].toString().startsWith(kLastRefresh) && !s["status2Red"].toBool() &&
                       !s["paneVisible"].toBool() && s["gridVisible"].toBool();
            },
            kGridTimeout, &state))
            << state["status2"].toString().toStdString() << "\n"
            << program_.Log();
        EXPECT_EQ(OrderNumbers(state), rowsBefore_);
        EXPECT_EQ(state["sellerNick"].toString(), sellerNick_);
        EXPECT_EQ(state["balloonCount"].toInt(), balloons);
        EXPECT_TRUE(state["modal"].isNull());
        EXPECT_TRUE(program_.Process().Running());
    }

    // Sold-orders requests of the program that carried the other seller's
    // session.
    int OrderListRequestsOfTheOtherSeller()
    {
        int count = 0;
        for (const QJsonObject& request : market_.Requests()) {
            if (!request["host"].toString().startsWith(QStringLiteral("trade."))) continue;
            const QString cookies = request["headers"].toObject()["Cookie"].toString();
            if (cookies.contains(QString::fromStdString("_nk_=" + kOtherSeller))) ++count;
        }
        return count;
    }

    QString sellerNick_;
    QStringList rowsBefore_;
};

TEST_F(SignInAgainTest, TheSameSellerSignsInAgainAndTheSameRowsComeBackFresh)
{
    ASSERT_NO_FATAL_FAILURE(SessionEndsAndARefreshFindsIt());
    const int balloons = program_.State()["balloonCount"].toInt();
    ASSERT_NO_FATAL_FAILURE(PressBringsTheLoginPageBack());
    // The demo's login page signs its account in by itself.
    ExpectSignedInAgain(balloons);
}

TEST_F(SignInAgainTest, AfterASendCommandTheSameSellerSignsInAgain)
{
    // The send command makes the buyer-chat pane, which leaves the browser
    // pane's navigations to that pane.
    std::optional<GridCells> cells;
    ASSERT_TRUE(WaitUntil(
        [&] {
            cells = ReadGridCells(program_.Process().Pid(), 0, folder_);
            return cells && !cells->cells.empty();
        },
        kStartTimeout));
    MouseDoubleClick(cells->cells.front().CentreX(), cells->cells.front().CentreY());
    ASSERT_TRUE(WaitUntil([] { return !WindowsOfClass("^StandardFrame$").empty(); }, kStartTimeout))
        << "the send command did not open the buyer's chat";

    ASSERT_NO_FATAL_FAILURE(SessionEndsAndARefreshFindsIt());
    const int balloons = program_.State()["balloonCount"].toInt();
    ASSERT_NO_FATAL_FAILURE(PressBringsTheLoginPageBack());
    ExpectSignedInAgain(balloons);
}

TEST_F(SignInAgainTest, AnotherSellerIsRefusedAndItsSessionNeverReachesTheOrderPasses)
{
    ASSERT_NE(market_.Control("login-shows?account=second").find("\"ok\":true"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(SessionEndsAndARefreshFindsIt());
    const int balloons = program_.State()["balloonCount"].toInt();
    ASSERT_NO_FATAL_FAILURE(PressBringsTheLoginPageBack());

    QJsonObject state;
    ASSERT_TRUE(program_.WaitForState([](const QJsonObject& s) { return s["modal"].isObject(); },
                                      kSignInTimeout, &state))
        << program_.Log();
    EXPECT_EQ(state["modal"].toObject()["text"].toString(),
              QStringLiteral("请用 ") + sellerNick_ + QStringLiteral(" 登录。"));
    // Refreshes asked for meanwhile still find the sign-in expired.
    EXPECT_EQ(state["status2"].toString(), kSignInExpired);

    // The seller closes the box and signs in with the right account.
    ASSERT_NE(market_.Control("login-shows?account=first").find("\"ok\":true"), std::string::npos);
    program_.Command("close-dialog");
    ExpectSignedInAgain(balloons);
    EXPECT_EQ(OrderListRequestsOfTheOtherSeller(), 0);
}

}  // namespace
}  // namespace e2e
