// Message-loop calls without a desktop and with one, and the end-of-program
// routine.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/threads.h"
#include "tests/support/end_of_program_death_test.h"
#include "tests/support/fake_desktop.h"

namespace {

TEST(MessagesWithoutLoop, RunPostedTasksAtOnce)
{
    int ran = 0;
    platform::PostToUiThread([&ran] { ++ran; });
    platform::PostToUiThread([] { throw 1; });  // swallowed, not propagated
    platform::PostToUiThread(nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(platform::IsUiThread());
    platform::ProcessPendingMessages();
    platform::WaitWhileProcessing(0);
    platform::WaitWhileProcessing(-5);
}

class RecordingLoop : public test_support::FakeDesktop {
public:
    void ProcessPendingMessages() override { ++processed; }
    void WaitWhileProcessing(int milliseconds) override { waited += milliseconds; }
    void PostToUiThread(std::function<void()> task) override { queued.push_back(task); }
    bool IsUiThread() const override { return false; }
    int processed = 0;
    int waited = 0;
    std::vector<std::function<void()>> queued;
};

TEST(MessagesWithLoop, CallsGoToTheInstalledDesktop)
{
    RecordingLoop loop;
    platform::InstallDesktop(&loop);
    int ran = 0;
    platform::ProcessPendingMessages();
    platform::WaitWhileProcessing(250);
    platform::PostToUiThread([&ran] { ++ran; });
    const bool onUiThread = platform::IsUiThread();
    platform::InstallDesktop(nullptr);
    EXPECT_EQ(loop.processed, 1);
    EXPECT_EQ(loop.waited, 250);
    ASSERT_EQ(loop.queued.size(), 1u);
    EXPECT_EQ(ran, 0);  // queued, not run
    EXPECT_FALSE(onUiThread);
}

std::atomic<int> routineRuns{0};
std::atomic<bool> routineFinished{false};

void CountingRoutine()
{
    ++routineRuns;
    platform::RunEndOfProgramRoutine();  // from inside: returns at once
    std::this_thread::yield();
    routineFinished = true;
}

TEST(EndOfProgramRoutine, RunsOnceAndOthersWaitForIt)
{
    platform::SetEndOfProgramRoutine(CountingRoutine);
    std::atomic<int> returnedEarly{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&returnedEarly] {
            platform::RunEndOfProgramRoutine();
            if (!routineFinished) ++returnedEarly;
        });
    }
    for (std::thread& caller : callers) caller.join();
    platform::RunEndOfProgramRoutine();
    EXPECT_EQ(routineRuns, 1);
    EXPECT_EQ(returnedEarly, 0);
}

void BlockForever(int)
{
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(EndProgramDeathTest, RunsTheRoutineAndLeavesDespiteBusyWorkers)
{
    test_support::RunDeathTestsInFreshProcesses();  // a fresh process: the routine has not run
    EXPECT_EXIT(
        {
            platform::SetEndOfProgramRoutine(test_support::SayEndOfProgramRoutineRan);
            platform::StartThread(BlockForever, 0);
            platform::EndProgram(3);
        },
        ::testing::ExitedWithCode(3), test_support::kEndOfProgramRoutineRan);
}

}  // namespace
