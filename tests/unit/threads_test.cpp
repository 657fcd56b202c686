// Detached worker threads.
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

std::mutex receivedMutex;
std::condition_variable receivedSignal;
int received = 0;

void Receive(int argument)
{
    std::lock_guard<std::mutex> guard(receivedMutex);
    received += argument;
    receivedSignal.notify_all();
}

void Throw(int)
{
    throw 42;
}

TEST(StartThread, RunsTheRoutineWithItsArgument)
{
    {
        std::lock_guard<std::mutex> guard(receivedMutex);
        received = 0;
    }
    ASSERT_TRUE(platform::StartThread(Receive, 7));
    ASSERT_TRUE(platform::StartThread(Receive, 35));
    std::unique_lock<std::mutex> lock(receivedMutex);
    receivedSignal.wait(lock, [] { return received == 42; });
}

TEST(StartThread, SurvivesAThrowingRoutineAndRefusesNone)
{
    EXPECT_TRUE(platform::StartThread(Throw, 0));  // would terminate the process if it escaped
    EXPECT_FALSE(platform::StartThread(nullptr, 0));
}

}  // namespace
