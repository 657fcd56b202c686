// Ending the program in the middle of its work, again and again, with one
// program folder and one cookie file throughout: while it starts and signs
// in, while the start of work watches the awaiting orders and harvests the
// shipped ones, and while the trace lookups run. The ends take turns: the
// tray menu's "退出程序" answered Yes, SIGTERM as a shutdown sends it, and
// SIGKILL as a crash would leave it. After each end the program has not
// crashed, Config.ini and the cookie file are whole, and the next start
// signs in and fills its grid (through the login page when the sign-in was
// not kept) without an error.
//
// DORVAN_EXIT_ENDS sets the number of ends (default 6, two of each kind;
// scripts/exit-under-load runs 50), DORVAN_EXIT_SEED the seed of the
// moments (default: a fresh one, printed).
#include <gtest/gtest.h>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "program_files_check.h"
#include "program_on_desktop_fixture.h"
#include "tray_driver.h"

namespace e2e {
namespace {

enum class EndKind { ConfirmedExit, Terminate, Kill };
enum class Moment { Starting, StartOfWork, Harvest, Lookups };

const char* NameOf(EndKind kind)
{
    switch (kind) {
    case EndKind::ConfirmedExit: return "confirmed exit";
    case EndKind::Terminate: return "SIGTERM";
    case EndKind::Kill: return "SIGKILL";
    }
    return "?";
}

const char* NameOf(Moment moment)
{
    switch (moment) {
    case Moment::Starting: return "while starting";
    case Moment::StartOfWork: return "during the start of work";
    case Moment::Harvest: return "during the harvest";
    case Moment::Lookups: return "during the lookups";
    }
    return "?";
}

int NumberFromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::atoi(text);
}

bool SignedInWithRows(const QJsonObject& s)
{
    return !s["sellerNick"].toString().isEmpty() && s["gridVisible"].toBool() && s["rowCount"].toInt() > 0;
}

bool HarvestDone(const QJsonObject& s)
{
    return s["timer1Interval"].toInt() == kRefreshIntervalMs;
}

// A short account of a state for the log.
std::string Summary(const QJsonObject& s)
{
    if (s.isEmpty()) return "no state yet";
    std::ostringstream text;
    text << "signed in: " << (s["sellerNick"].toString().isEmpty() ? "no" : "yes")
         << ", rows: " << s["rowCount"].toInt() << ", traced: " << s["tracedRows"].toInt()
         << ", harvest done: " << (HarvestDone(s) ? "yes" : "no");
    return text.str();
}

class ExitUnderLoadTest : public ProgramOnDesktopTest {
protected:
    // Many orders, and replies slowed now and then, so that requests and
    // lookups are in flight whenever the end comes.
    ExitUnderLoadTest()
        : ProgramOnDesktopTest(
              {.accessibilityBus = true,
               .tray = true,
               .marketOptions = {"--orders", "200", "--seed", "13", "--auto-sign-in", "--remember-signin",
                                 "--fault", "trace:0.3:delay:400", "--fault", "wuliu:0.2:delay:200"}})
    {}

    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        startedAt_ = Clock::now();
    }

    // Watches the run until the moment of the end has come and then waits
    // a drawn while longer; a failure when the program ended by itself or
    // showed a message box. `state` gets the state at the moment.
    void WaitForMoment(Moment moment, std::mt19937& random, QJsonObject* state)
    {
        std::function<bool(const QJsonObject&)> reached;
        int spreadMs = 0;
        switch (moment) {
        case Moment::Starting:
            // From the process's start: the window, the page, the sign-in.
            reached = [](const QJsonObject&) { return true; };
            spreadMs = 2500;
            break;
        case Moment::StartOfWork:
            reached = [](const QJsonObject& s) { return !s["sellerNick"].toString().isEmpty(); };
            spreadMs = 600;
            break;
        case Moment::Harvest:
            reached = [](const QJsonObject& s) { return SignedInWithRows(s); };
            spreadMs = 3000;
            break;
        case Moment::Lookups:
            reached = [](const QJsonObject& s) { return SignedInWithRows(s) && HarvestDone(s); };
            spreadMs = 3000;
            break;
        }
        ASSERT_TRUE(WaitUntil(
            [&] {
                *state = program_.State();
                ExpectNoMessageBox(*state);
                return !program_.Process().Running() || moment == Moment::Starting ||
                       (!state->isEmpty() && reached(*state));
            },
            kGridTimeout))
            << "the moment " << NameOf(moment) << " never came; last state: " << Summary(*state) << "\n"
            << program_.Log();
        ASSERT_TRUE(program_.Process().Running()) << "the program ended by itself:\n" << program_.Log();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, spreadMs)(random)));
        *state = program_.State();
    }

    void ExpectNoMessageBox(const QJsonObject& state)
    {
        if (state["modal"].isObject() && !messageBoxSeen_) {
            messageBoxSeen_ = true;
            ADD_FAILURE() << "a message box during the start: "
                          << QJsonDocument(state["modal"].toObject()).toJson().toStdString();
        }
    }

    void ConfirmedExit()
    {
        const pid_t pid = program_.Process().Pid();
        // The program sets up its tray icon as its window shows.
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) { return s["visibleWindows"].toInt() > 0; }, kStartTimeout))
            << "the window never showed";
        ASSERT_TRUE(OpenTrayMenu(pid));
        std::vector<std::string> keys(static_cast<size_t>(kExitProgramItem), "Down");
        keys.push_back("Return");
        PressKeys(keys);
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) {
                return s["modal"].isObject() &&
                       s["modal"].toObject()["title"].toString() == kExitQuestionTitle;
            },
            kStartTimeout, &state))
            << "no exit question; modal: " << QJsonDocument(state).toJson().toStdString().substr(0, 400);
        // The question reaches the accessibility bus a moment after the
        // state dump; Yes is pressed once it is there.
        std::optional<AlertBox> box;
        ASSERT_TRUE(WaitUntil(
            [&] {
                box = ReadAlert(pid, folder_);
                return box &&
                       std::find(box->buttons.begin(), box->buttons.end(), kYesButton) != box->buttons.end();
            },
            kStartTimeout))
            << "the question's Yes is not on the accessibility bus";
        ASSERT_TRUE(PressAlertButton(pid, kYesButton, folder_)) << "the question's Yes cannot be pressed";
    }

    // Ends the running program the given way and checks how it ended.
    void End(EndKind kind)
    {
        ChildProcess& process = program_.Process();
        switch (kind) {
        case EndKind::ConfirmedExit: ASSERT_NO_FATAL_FAILURE(ConfirmedExit()); break;
        case EndKind::Terminate: ASSERT_EQ(::kill(process.Pid(), SIGTERM), 0); break;
        case EndKind::Kill: ASSERT_EQ(::kill(process.Pid(), SIGKILL), 0); break;
        }
        ASSERT_TRUE(WaitUntil([&] { return !process.Running(); }, kStartTimeout))
            << "still running after the " << NameOf(kind);
        const int signal = process.EndSignal();
        const int exitCode = process.ExitCode();
        switch (kind) {
        case EndKind::ConfirmedExit:
            EXPECT_EQ(signal, 0) << "ended by signal " << signal << "\n" << program_.Log();
            EXPECT_EQ(exitCode, 0) << program_.Log();
            break;
        case EndKind::Terminate:
            // The program leaves SIGTERM to its default action.
            EXPECT_EQ(signal, SIGTERM) << "exit code " << exitCode << "\n" << program_.Log();
            break;
        case EndKind::Kill: EXPECT_EQ(signal, SIGKILL) << "exit code " << exitCode; break;
        }
        // The browser engine's helpers go with their group.
        process.Stop();
    }

    void ExpectFilesWhole(int end)
    {
        const std::string configProblems = ConfigIniProblems(programDir_ / "Config.ini");
        EXPECT_TRUE(configProblems.empty()) << "after end " << end << ", Config.ini: " << configProblems;
        const std::string cookieProblems = CookieFileProblems(CookieFile());
        EXPECT_TRUE(cookieProblems.empty()) << "after end " << end << ", the cookie file: " << cookieProblems;
    }

    // Checks the start begun last: no message box, signed in with its rows,
    // and through the login page exactly when the sign-in was not kept.
    void ExpectStartWorks(std::optional<bool> expectLoginPage)
    {
        QJsonObject state;
        ASSERT_TRUE(WaitUntil(
            [&] {
                state = program_.State();
                ExpectNoMessageBox(state);
                return !program_.Process().Running() || (!state.isEmpty() && SignedInWithRows(state));
            },
            kGridTimeout))
            << "the start did not reach the grid; last state: " << Summary(state) << "\n"
            << program_.Log();
        ASSERT_TRUE(program_.Process().Running()) << "the program ended by itself:\n" << program_.Log();
        const bool loginPageShown = FindInHistory(state, {{"status1", kPleaseSignIn}}) >= 0;
        if (expectLoginPage.has_value()) {
            EXPECT_EQ(loginPageShown, *expectLoginPage)
                << QJsonDocument(state["history"].toArray()).toJson().toStdString();
        }
    }

    Clock::time_point startedAt_;
    bool messageBoxSeen_ = false;
};

TEST_F(ExitUnderLoadTest, EndsInTheMiddleOfWorkLeaveWholeFilesAndAWorkingNextStart)
{
    const int ends = NumberFromEnvironment("DORVAN_EXIT_ENDS", 6);
    const unsigned seed = static_cast<unsigned>(
        NumberFromEnvironment("DORVAN_EXIT_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    std::cout << "exit under load: " << ends << " ends, seed " << seed << " (DORVAN_EXIT_SEED)" << std::endl;
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> drawMoment(0, 3);

    // What the next start must show: the login page after the confirmed
    // exit, none while the remembered sign-in is whole in the cookie file.
    std::optional<bool> expectLoginPage;
    const auto testStarted = Clock::now();
    for (int end = 1; end <= ends; ++end) {
        ASSERT_NO_FATAL_FAILURE(Start());
        const EndKind kind = static_cast<EndKind>((end - 1) % 3);
        const Moment moment = static_cast<Moment>(drawMoment(random));
        QJsonObject state;
        // A start that gets as far as its rows is checked in full.
        if (moment == Moment::Harvest || moment == Moment::Lookups) {
            ASSERT_NO_FATAL_FAILURE(ExpectStartWorks(expectLoginPage)) << "start " << end;
        }
        ASSERT_NO_FATAL_FAILURE(WaitForMoment(moment, random, &state)) << "start " << end;
        const double seconds = std::chrono::duration<double>(Clock::now() - startedAt_).count();
        std::cout << "end " << end << "/" << ends << ": " << NameOf(kind) << " " << NameOf(moment) << ", "
                  << static_cast<int>(seconds) << " s after the start (" << Summary(state) << ")"
                  << std::endl;
        ASSERT_NO_FATAL_FAILURE(End(kind)) << "end " << end;
        ASSERT_NO_FATAL_FAILURE(ExpectFilesWhole(end));
        if (kind == EndKind::ConfirmedExit) {
            expectLoginPage = true;
        } else {
            const std::set<std::string> live = LiveMarketplaceCookies(CookieFile());
            bool whole = true;
            for (const std::string& name : kSignInCookies) whole = whole && live.count(name) != 0;
            // A sign-in cut short may be kept in part: either way is right.
            expectLoginPage = whole ? std::optional<bool>(false) : std::nullopt;
        }
        if (HasFailure()) break;
    }
    // The start after the last end.
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ExpectStartWorks(expectLoginPage)) << "the start after the last end";
    program_.Process().Stop();
    std::cout << "exit under load: " << ends << " ends in "
              << static_cast<int>(std::chrono::duration<double>(Clock::now() - testStarted).count()) << " s"
              << std::endl;
}

}  // namespace
}  // namespace e2e
