// The confirmed exit's steps in their order, seen from inside the process
// that ends: 时钟2 and then 时钟1 stopped while the marketplace's cookies are
// still live, the waiting messages handled, the cookies cleared, the program
// ended. The ending process writes each step into a journal file, with the
// names of the cookies live at that moment, and the test reads it afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/program_values.h"
#include "platform/cookie_jar.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "shell/window_chrome.h"
#include "tests/support/end_of_program_death_test.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/scoped_marketplace.h"

namespace {

constexpr char kJournalVariable[] = "DORVAN_EXIT_STEPS_JOURNAL";

// The journal the ending process writes: named by the parent in the
// environment, which the process of the death test inherits.
std::string JournalFile()
{
    const char* file = std::getenv(kJournalVariable);
    return file != nullptr ? file : std::string();
}

// The names of the cookies the store holds now, sorted.
std::string LiveCookieNames()
{
    std::vector<std::string> live;
    for (const platform::Cookie& cookie : platform::StoredCookies()) live.push_back(cookie.name);
    std::sort(live.begin(), live.end());
    std::string names;
    for (const std::string& name : live) names += (names.empty() ? "" : " ") + name;
    return names;
}

// One step, with the cookies live at that moment. Written through at once:
// the process leaves without flushing anything for us.
void Note(const std::string& step)
{
    const std::string line = step + " | live: " + LiveCookieNames() + "\n";
    if (std::FILE* journal = std::fopen(JournalFile().c_str(), "a")) {
        std::fputs(line.c_str(), journal);
        std::fclose(journal);
    }
}

class JournalTimer : public platform::Timer {
public:
    JournalTimer(std::string name, int interval) : name_(std::move(name)), interval_(interval) {}
    void SetInterval(int milliseconds) override
    {
        interval_ = milliseconds;
        Note(name_ + " set to " + std::to_string(milliseconds));
    }
    int Interval() const override { return interval_; }

private:
    std::string name_;
    int interval_ = 0;
};

class JournalDesktop : public test_support::FakeDesktop {
public:
    void ProcessPendingMessages() override
    {
        Note("waiting messages handled");
        FakeDesktop::ProcessPendingMessages();
    }
};

void NoteEndOfProgram()
{
    Note("end-of-program routine");
}

TEST(ExitSteps, YesStopsTimerTwoThenTimerOneWhileTheCookiesAreLiveThenClearsThemAndEnds)
{
    test_support::RunDeathTestsInFreshProcesses();
    const bool inEndingProcess = !JournalFile().empty();
    std::filesystem::path journal;
    if (!inEndingProcess) {
        journal = std::filesystem::temp_directory_path() /
                  ("dorvan-exit-steps-" + std::to_string(static_cast<long>(getpid())) + ".txt");
        std::filesystem::remove(journal);
        setenv(kJournalVariable, journal.c_str(), 1);
    }
    const test_support::ScopedMarketplace marketplace(test_support::kNothingAnswersMarketplace);

    EXPECT_EXIT(
        {
            // The store in memory: nothing of this process reaches a file.
            platform::SetCookieStoreFile("");
            const platform::Text inAYear = "; expires=Fri, 31-Dec-2100 1:1:1 GMT; path=/";
            platform::InternetSetCookie("http://market.localhost", "login", "yes" + inAYear);
            platform::InternetSetCookie("http://market.localhost", "token", "abc" + inAYear + "; HttpOnly");
            static JournalDesktop desktop;
            platform::InstallDesktop(&desktop);
            desktop.QueueMessageBoxAnswer(platform::kIdYes);
            // Both running, as after the start of work with a menu pending.
            static JournalTimer timer1("时钟1", 600000);
            static JournalTimer timer2("时钟2", 1);
            时钟1 = &timer1;
            时钟2 = &timer2;
            platform::SetEndOfProgramRoutine(&NoteEndOfProgram);
            ConfirmExit();
        },
        ::testing::ExitedWithCode(0), "");

    std::vector<std::string> steps;
    std::ifstream lines(journal);
    for (std::string line; std::getline(lines, line);) steps.push_back(line);
    const std::vector<std::string> expected = {
        "时钟2 set to 0 | live: login token",
        "时钟1 set to 0 | live: login token",
        "waiting messages handled | live: login token",
        "end-of-program routine | live: ",
    };
    EXPECT_EQ(steps, expected);

    std::filesystem::remove(journal);
    unsetenv(kJournalVariable);
}

}  // namespace
