// The sign-in in the real browser pane of the real program, against the demo
// marketplace (and, for pop-ups, a page server of the test's own): the login
// page, the swap for the grid, the filled grid, the security check, the
// error page and refused pop-ups.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <filesystem>

#include "e2e_support.h"
#include "e2e_texts.h"
#include "expected_grid.h"
#include "platform/program_dir.h"
#include "platform/text.h"
#include "program_on_desktop_fixture.h"
#include "support/loopback_http_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class SignInTest : public ProgramOnDesktopTest {
protected:
    SignInTest() : ProgramOnDesktopTest({.desktopTools = false}) {}

    bool SignedIn(const QJsonObject& state) { return state["timer1Interval"].toInt() == kRefreshIntervalMs; }
};

TEST_F(SignInTest, SignInSwapsTheLoginPageForTheFilledGrid)
{
    ASSERT_TRUE(market_.Start({"--orders", "40", "--seed", "7", "--auto-sign-in"}, folder_));
    const QJsonObject marketState = market_.ControlJson("state");
    const QString seller = marketState["seller"].toString();
    ASSERT_FALSE(seller.isEmpty());
    const fs::path programDir = folder_ / "program";
    ASSERT_TRUE(program_.Start(market_.Base(), programDir, folder_, "dorvan"));

    QJsonObject state;
    ASSERT_TRUE(
        program_.WaitForState([this](const QJsonObject& s) { return SignedIn(s); }, kSignInTimeout, &state))
        << program_.Log();

    // The login page in the pane first, then the grid in its place; the
    // start-up navigation to the member home address showed no grid.
    const int login =
        FindInHistory(state, {{"status1", kPleaseSignIn}, {"paneVisible", true}, {"gridVisible", false}});
    ASSERT_GE(login, 0) << QJsonDocument(state["history"].toArray()).toJson().toStdString();
    for (int i = 0; i < login; ++i)
        EXPECT_FALSE(History(state)[static_cast<size_t>(i)]["gridVisible"].toBool());
    EXPECT_GT(FindInHistory(state, {{"paneVisible", false}, {"gridVisible", true}}, login + 1), login);

    // Dressed for the seller.
    EXPECT_EQ(state["sellerNick"].toString(), seller);
    EXPECT_EQ(state["caption"].toString(), seller);
    EXPECT_EQ(state["label1"].toString(), seller);
    EXPECT_EQ(state["trayTip"].toString(), seller);
    EXPECT_EQ(state["windowIconBytes"].toInt(), 3262);
    EXPECT_TRUE(state["avatarShown"].toBool());
    EXPECT_TRUE(state["searchBoxVisible"].toBool());
    EXPECT_EQ(state["status1"].toString(),
              QStringLiteral("读取%1条订单物流信息").arg(marketState["listedShipped"].toInt()));

    // Every shipped order with its parcels, traced and coloured. The words
    // come from the dictionary the program seeded in its directory.
    EXPECT_TRUE(fs::is_regular_file(programDir / "Config.ini"));
    platform::SetProgramDirectory(platform::GbkFromUtf8(programDir.string()));
    const std::vector<ExpectedRow> expected = ExpectedGrid(market_.ControlJson("orders"));
    platform::SetProgramDirectory(platform::Text());
    bool continuationRow = false;
    for (const ExpectedRow& row : expected)
        continuationRow = continuationRow || row.cells[1] == QStringLiteral("同上");
    ASSERT_TRUE(continuationRow) << "the data set should hold an order with several parcels";
    std::string difference;
    const bool filled = program_.WaitForState(
        [&](const QJsonObject& s) {
            difference = CompareGrid(GridOfState(s), expected);
            return difference.empty();
        },
        kGridTimeout, &state);
    EXPECT_TRUE(filled) << difference;

    EXPECT_TRUE(state["gridVisible"].toBool());
    EXPECT_FALSE(state["paneVisible"].toBool());
    EXPECT_EQ(state["timer1Interval"].toInt(), kRefreshIntervalMs);
    EXPECT_TRUE(fs::is_regular_file(programDir / (seller.toStdString() + ".DB")));
    EXPECT_TRUE(program_.Process().Running());
}

TEST_F(SignInTest, SecurityCheckBringsThePaneToTheFrontAndItsPassingHidesIt)
{
    ASSERT_TRUE(
        market_.Start({"--orders", "6", "--seed", "2", "--auto-sign-in", "--security-check"}, folder_));
    ASSERT_TRUE(program_.Start(market_.Base(), folder_ / "program", folder_, "dorvan"));

    QJsonObject state;
    ASSERT_TRUE(
        program_.WaitForState([this](const QJsonObject& s) { return SignedIn(s); }, kSignInTimeout, &state))
        << program_.Log();
    // The pane starts behind the grid.
    ASSERT_FALSE(History(state).empty());
    EXPECT_FALSE(History(state).front()["paneInFront"].toBool());
    const int check = FindInHistory(
        state,
        {{"status1", kEnterCode}, {"paneVisible", true}, {"paneInFront", true}, {"gridVisible", false}});
    ASSERT_GE(check, 0) << QJsonDocument(state["history"].toArray()).toJson().toStdString();
    const int passed = FindInHistory(
        state, {{"status1", kCodePassed}, {"paneVisible", false}, {"paneInFront", false}}, check + 1);
    EXPECT_GT(passed, check);
    EXPECT_GT(FindInHistory(state, {{"paneVisible", false}, {"gridVisible", true}}, passed + 1), passed);
}

TEST_F(SignInTest, ErrorPageEndsTheProgram)
{
    ASSERT_TRUE(market_.Start({"--orders", "6", "--seed", "2", "--auto-sign-in"}, folder_));
    // The start-up navigation itself is sent on to the error page: passing
    // over that navigation must not pass over the error page.
    market_.Control("error-page?on=1");
    const fs::path programDir = folder_ / "program";
    ASSERT_TRUE(program_.Start(market_.Base(), programDir, folder_, "dorvan"));

    const std::optional<int> exitCode = program_.Process().WaitForExit(kSignInTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "still running or crashed:\n" << program_.Log();
    EXPECT_EQ(*exitCode, 0);
    EXPECT_EQ(market_.CountRequests("login", "/member/login.jhtml"), 0);
    EXPECT_EQ(market_.CountRequests("myseller", "/ajaxProxy.do"), 0);
    EXPECT_FALSE(fs::exists(programDir / "Config.ini"));
}

// A marketplace of the test's own whose login page asks for new windows in
// every way a page can, then loads itself again.
test_support::ServedReply PopUpMarket(const test_support::HttpRequestRecord& request)
{
    test_support::ServedReply reply;
    reply.headers.push_back({"Content-Type", "text/html; charset=utf-8"});
    const std::string host = request.Header("Host");
    if (request.target == "/my_taobao.htm") {
        reply.status = 302;
        reply.headers.push_back(
            {"Location", "http://login." + host.substr(host.find('.') + 1) + "/member/login.jhtml"});
        return reply;
    }
    if (request.target == "/member/login.jhtml") {
        reply.body =
            "<html><body><a id=\"J_Quick2Static\" href=\"#\" "
            "onclick=\"window.open('/opened/click'); return false;\">switch</a>"
            "<a id=\"blank\" target=\"_blank\" href=\"/opened/link\">new</a><script>"
            "window.open('/opened/open');"
            "window.open('/opened/popup', 'popup', 'width=200,height=200');"
            "document.getElementById('blank').click();"
            "setTimeout(function () { location.replace('/member/login.jhtml?again=1'); }, 1500);"
            "</script></body></html>";
        return reply;
    }
    reply.body = "<html><body>" + request.target + "</body></html>";
    return reply;
}

TEST_F(SignInTest, NoPageOpensANewWindow)
{
    test_support::LoopbackHttpServer server(PopUpMarket);
    const std::string base = "http://market.localhost:" + std::to_string(server.Port());
    ASSERT_TRUE(program_.Start(base, folder_ / "program", folder_, "dorvan"));

    // The page asked at load and when the driver clicked its switch; it has
    // loaded again since, so anything opened would have asked for its page.
    QJsonObject state;
    ASSERT_TRUE(program_.WaitForState(
        [](const QJsonObject& s) {
            return s["paneAddress"].toString().endsWith(QStringLiteral("again=1")) &&
                   s["status1"].toString() == kPleaseSignIn;
        },
        kSignInTimeout, &state))
        << program_.Log();
    ASSERT_TRUE(WaitUntil([&] { return server.RequestsTo("/member/login.jhtml?again=1").size() == 1; }, 10s));
    EXPECT_TRUE(server.RequestsTo("/opened").empty());
    EXPECT_EQ(program_.State()["visibleWindows"].toInt(), 1);
    EXPECT_TRUE(program_.State()["paneVisible"].toBool());
    EXPECT_TRUE(program_.Process().Running());
}

}  // namespace
}  // namespace e2e
