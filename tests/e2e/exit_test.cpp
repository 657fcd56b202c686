// Leaving the program as a seller does, with trayer as the notification
// area: the tray menu's "退出程序" and its question (No keeps the program
// going, Yes ends it and signs the seller out of the marketplace, so that
// the next start shows the login page even after a "remember me" sign-in),
// a start after the program was killed instead (still signed in), and the
// window manager's close request, which only hides the window to the tray
// until the tray icon is clicked.
#include <gtest/gtest.h>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

#include <ctime>
#include <optional>
#include <set>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_files_check.h"
#include "program_on_desktop_fixture.h"
#include "tray_driver.h"

namespace e2e {
namespace {

bool HasSignInCookie(const std::set<std::string>& names)
{
    for (const std::string& name : names) {
        if (kSignInCookies.count(name) != 0) return true;
    }
    return false;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

class ExitTest : public ProgramOnDesktopTest {
protected:
    // A "remember me" sign-in: the sign-in cookies carry an expiry.
    ExitTest()
        : ProgramOnDesktopTest(
              {.accessibilityBus = true,
               .tray = true,
               .marketOptions = {"--orders", "10", "--seed", "7", "--auto-sign-in", "--remember-signin"}})
    {}

    // Starts the program (again) and records where the market's request
    // log stood.
    void StartProgramNotingTheRequests()
    {
        requestsBefore_ = market_.Requests().size();
        ASSERT_NO_FATAL_FAILURE(StartProgram());
    }

    // Starts the program and waits until it is signed in, its grid filled
    // and its icon is in the notification area.
    void StartSignedIn()
    {
        ASSERT_NO_FATAL_FAILURE(StartProgramNotingTheRequests());
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(GridFilled, kGridTimeout, &state)) << program_.Log();
        pid_ = static_cast<pid_t>(state["pid"].toInteger());
        ASSERT_EQ(pid_, program_.Process().Pid());
        ASSERT_TRUE(WaitForTrayIcon(pid_, kStartTimeout).has_value())
            << "the program's icon is not in the notification area";
    }

    // A right click on the tray icon, and the tray menu's item reached with
    // `downPresses` presses of Down.
    void ChooseFromTrayMenu(int downPresses)
    {
        ASSERT_TRUE(OpenTrayMenu(pid_));
        std::vector<std::string> keys(static_cast<size_t>(downPresses), "Down");
        keys.push_back("Return");
        PressKeys(keys);
    }

    // Waits for the exit question, as the state dump and the accessibility
    // bus show it.
    void ExpectExitQuestion()
    {
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState([](const QJsonObject& s) { return s["modal"].isObject(); },
                                          kStartTimeout, &state))
            << "no question asked";
        EXPECT_EQ(state["modal"].toObject()["title"].toString(), kExitQuestionTitle);
        EXPECT_EQ(state["modal"].toObject()["text"].toString(), kExitQuestion);

        std::optional<AlertBox> box;
        ASSERT_TRUE(WaitUntil(
            [&] {
                box = ReadAlert(pid_, folder_);
                return box.has_value() && box->buttons.size() == 2;
            },
            kStartTimeout))
            << "the question cannot be read over the accessibility bus";
        bool questionShown = false;
        for (const std::string& text : box->texts)
            questionShown = questionShown || text == kExitQuestion.toStdString();
        EXPECT_TRUE(questionShown);
        EXPECT_EQ(box->buttons, (std::vector<std::string>{kYesButton, kNoButton}));
    }

    // The market's requests since the last start of the program.
    std::vector<QJsonObject> RequestsOfThisStart() const
    {
        std::vector<QJsonObject> requests = market_.Requests();
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(requestsBefore_, requests.size())));
        return requests;
    }

    // The first request of this start for the member home page; an empty
    // object when there is none.
    QJsonObject FirstMemberHomeRequest() const
    {
        for (const QJsonObject& request : RequestsOfThisStart()) {
            if (request["host"].toString().startsWith(QStringLiteral("i.")) &&
                request["path"].toString() == QStringLiteral("/my_taobao.htm"))
                return request;
        }
        return QJsonObject();
    }

    int SignInsOfThisStart() const
    {
        int count = 0;
        for (const QJsonObject& request : RequestsOfThisStart()) {
            count += request["host"].toString().startsWith(QStringLiteral("login.")) &&
                             request["path"].toString() == QStringLiteral("/member/login.jhtml") &&
                             request["method"].toString() == QStringLiteral("POST")
                         ? 1
                         : 0;
        }
        return count;
    }

    size_t requestsBefore_ = 0;
    pid_t pid_ = -1;
};

TEST_F(ExitTest, ConfirmedExitFromTheTrayMenuSignsTheSellerOut)
{
    ASSERT_NO_FATAL_FAILURE(StartSignedIn());
    // The sign-in is remembered in the cookie file.
    EXPECT_TRUE(HasSignInCookie(LiveMarketplaceCookies(CookieFile())))
        << "cookie file holds: " << Joined(LiveMarketplaceCookies(CookieFile()));

    // Answered No: nothing changes.
    ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(kExitProgramItem));
    ASSERT_NO_FATAL_FAILURE(ExpectExitQuestion());
    ASSERT_TRUE(PressAlertButton(pid_, kNoButton, folder_));
    QJsonObject state;
    ASSERT_TRUE(program_.WaitForState([](const QJsonObject& s) { return s["modal"].isNull(); }, kStartTimeout,
                                      &state));
    EXPECT_TRUE(program_.Process().Running());
    EXPECT_EQ(state["timer1Interval"].toInt(), kRefreshIntervalMs);
    EXPECT_TRUE(state["gridVisible"].toBool());
    EXPECT_TRUE(HasSignInCookie(LiveMarketplaceCookies(CookieFile())));

    // Asked again and answered Yes: the program ends.
    ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(kExitProgramItem));
    ASSERT_NO_FATAL_FAILURE(ExpectExitQuestion());
    ASSERT_TRUE(PressAlertButton(pid_, kYesButton, folder_));
    const std::optional<int> exitCode = program_.Process().WaitForExit(kStartTimeout);
    ASSERT_TRUE(exitCode.has_value()) << "still running or crashed:\n" << program_.Log();
    EXPECT_EQ(*exitCode, 0);
    const std::set<std::string> left = LiveMarketplaceCookies(CookieFile());
    EXPECT_FALSE(HasSignInCookie(left)) << "live marketplace cookies after the exit: " << Joined(left);

    // The next start shows the login page: the member home page sends it
    // there, as the program no longer carries the sign-in.
    ASSERT_NO_FATAL_FAILURE(StartProgramNotingTheRequests());
    ASSERT_TRUE(program_.WaitForState(
        [](const QJsonObject& s) {
            const QUrl address(s["paneAddress"].toString());
            return s["paneVisible"].toBool() && s["sellerNick"].toString().isEmpty() &&
                   address.host().startsWith(QStringLiteral("login.")) &&
                   address.path() == QStringLiteral("/member/login.jhtml");
        },
        kSignInTimeout, &state))
        << "paneAddress: " << state["paneAddress"].toString().toStdString() << "\n"
        << program_.Log();
    EXPECT_NE(state["timer1Interval"].toInt(), kRefreshIntervalMs);
    // The start-up message over the login page; the grid never showed before.
    const QJsonObject loginPage{{"status1", kPleaseSignIn}, {"paneVisible", true}, {"gridVisible", false}};
    EXPECT_TRUE(program_.WaitForState([&](const QJsonObject& s) { return FindInHistory(s, loginPage) >= 0; },
                                      kSignInTimeout, &state))
        << QJsonDocument(state["history"].toArray()).toJson().toStdString();
    const int login = FindInHistory(state, loginPage);
    for (int i = 0; i < login; ++i)
        EXPECT_FALSE(History(state)[static_cast<size_t>(i)]["gridVisible"].toBool());

    const QJsonObject home = FirstMemberHomeRequest();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(home["status"].toInt(), 302);
    EXPECT_FALSE(home["headers"].toObject()["Cookie"].toString().contains(QStringLiteral("cookie2=")))
        << home["headers"].toObject()["Cookie"].toString().toStdString();
}

TEST_F(ExitTest, WithoutTheExitTheRememberedSignInOutlivesTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartSignedIn());
    ASSERT_TRUE(HasSignInCookie(LiveMarketplaceCookies(CookieFile())));

    // Ended from outside instead of through the exit question.
    ASSERT_EQ(::kill(program_.Process().Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitUntil([&] { return !program_.Process().Running(); }, kStartTimeout));
    const std::set<std::string> left = LiveMarketplaceCookies(CookieFile());
    EXPECT_TRUE(HasSignInCookie(left)) << "cookie file holds: " << Joined(left);

    // The next start is signed in by the remembered cookies: the grid fills
    // without a sign-in and the login page never shows.
    ASSERT_NO_FATAL_FAILURE(StartSignedIn());
    const QJsonObject state = program_.State();
    EXPECT_EQ(FindInHistory(state, {{"status1", kPleaseSignIn}}), -1)
        << QJsonDocument(state["history"].toArray()).toJson().toStdString();
    EXPECT_EQ(SignInsOfThisStart(), 0);
    const QJsonObject home = FirstMemberHomeRequest();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(home["status"].toInt(), 200);
    EXPECT_EQ(state["sellerNick"].toString(), market_.ControlJson("state")["seller"].toString());
}

TEST_F(ExitTest, CloseRequestHidesTheWindowToTheTrayAndALeftClickBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(StartSignedIn());
    QJsonObject state = program_.State();
    const int shown = state["visibleWindows"].toInt();
    const std::vector<unsigned long> windows =
        WindowsOfProcess(pid_, "^" + state["caption"].toString().toStdString() + "$");
    ASSERT_EQ(windows.size(), 1u);
    const unsigned long window = windows.front();
    ASSERT_TRUE(WindowViewable(window));

    // As Alt+F4 or a task bar's close would ask.
    ASSERT_TRUE(SendCloseRequest(window));
    EXPECT_TRUE(WaitUntil([&] { return !WindowViewable(window); }, kStartTimeout))
        << "the window is still shown";
    // The balloon over the icon may count for a while; the window does not.
    EXPECT_TRUE(
        program_.WaitForState([&](const QJsonObject& s) { return s["visibleWindows"].toInt() == shown - 1; },
                              kStartTimeout, &state))
        << "visibleWindows: " << state["visibleWindows"].toInt();
    EXPECT_TRUE(state["modal"].isNull()) << "a question was asked";
    EXPECT_EQ(state["timer1Interval"].toInt(), kRefreshIntervalMs);
    EXPECT_TRUE(program_.Process().Running());
    EXPECT_TRUE(HasSignInCookie(LiveMarketplaceCookies(CookieFile())));

    // A left click on the tray icon brings it back.
    ASSERT_TRUE(ClickTrayIcon(pid_, 1));
    EXPECT_TRUE(WaitUntil([&] { return WindowViewable(window); }, kStartTimeout))
        << "the window did not come back";
    EXPECT_TRUE(program_.WaitForState(
        [&](const QJsonObject& s) { return s["visibleWindows"].toInt() >= shown; }, kStartTimeout, &state));
    EXPECT_TRUE(program_.Process().Running());
}

}  // namespace
}  // namespace e2e
