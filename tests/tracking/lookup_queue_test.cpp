// The lookup queue: one lookup after another in the order they were
// started, no row waiting twice, a bounded number of threads; and the update
// notice, carried out on the user-interface thread on the row it was raised
// for.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

#include "common/program_values.h"
#include "common/row_of_notice.h"
#include "common/texts.h"
#include "platform/desktop.h"
#include "tracking/logistics_lookup.h"
#include "tracking/trace_queue.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

using Rows = std::vector<std::string>;

int ThreadsOfProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// A desktop whose posted tasks wait until the test runs them, as they wait
// for the user-interface thread's message loop.
class QueuingDesktop : public test_support::FakeDesktop {
public:
    void PostToUiThread(std::function<void()> task) override
    {
        std::lock_guard<std::mutex> hold(mutex_);
        posted_.push_back(std::move(task));
    }
    size_t Posted()
    {
        std::lock_guard<std::mutex> hold(mutex_);
        return posted_.size();
    }
    void RunPosted()
    {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> hold(mutex_);
            tasks.swap(posted_);
        }
        for (auto& task : tasks) task();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
};

class LookupQueueTest : public TrackingFixture {
protected:
    int AddRow(const std::string& orderId, const std::string& shown = "")
    {
        int row = Grid().AppendRow();
        Grid().SetCell(row, 0, orderId);
        Grid().SetCell(row, 2, NumberOf(orderId, 1));
        Grid().SetCell(row, 4, shown);
        return row;
    }
    std::vector<std::string> TracedOrders()
    {
        std::vector<std::string> traced;
        for (const auto& call : Calls("trace")) {
            const std::string number = call.query.substr(call.query.find("orderCode=") + 10);
            traced.push_back(number.substr(2, number.find('-') - 2));
        }
        return traced;
    }
};

TEST_F(LookupQueueTest, LookupsRunOneAfterAnotherInTheOrderTheyWereStarted)
{
    std::vector<market::Order> orders;
    Rows expected;
    for (int i = 0; i < 12; ++i) {
        orders.push_back(ShippedOrder(std::to_string(1400 + i), "b", {{}}));
        expected.push_back(std::to_string(1400 + i));
    }
    StartWithOrders(orders);
    for (const auto& id : expected) AddRow(id);

    traceLock->Enter();
    for (int row = 1; row <= 12; ++row) StartTraceThread(row);
    traceLock->Leave();
    WaitForLookupsToSettle();

    EXPECT_EQ(TracedOrders(), expected);
}

TEST_F(LookupQueueTest, ARowAlreadyWaitingIsNotQueuedTwice)
{
    StartWithOrders(
        {ShippedOrder("1501", "a", {{}}), ShippedOrder("1502", "b", {{}}), ShippedOrder("1503", "c", {{}})});
    for (const char* id : {"1501", "1502", "1503"}) AddRow(id);

    traceLock->Enter();
    StartTraceThread(1);
    // Row 1's lookup has begun and waits for the lock: it is no longer waiting
    // in the queue, so it may be queued again.
    ASSERT_TRUE(WaitFor([] { return WaitingTraceLookups() == 0 && !TraceLookupsIdle(); }));
    for (int row : {2, 3, 2, 3, 2, 1}) StartTraceThread(row);
    traceLock->Leave();
    WaitForLookupsToSettle();

    EXPECT_EQ(TracedOrders(), (Rows{"1501", "1502", "1503", "1501"}));
}

TEST_F(LookupQueueTest, ThousandsOfWaitingLookupsKeepTheThreadCountBounded)
{
    StartWithOrders({ShippedOrder("1601", "a", {{}})});
    for (int i = 0; i < 2000; ++i) AddRow("1601");
    const int threadsBefore = ThreadsOfProcess();

    traceLock->Enter();
    for (int row = 1; row <= 2000; ++row) StartTraceThread(row);
    const int threadsWhileWaiting = ThreadsOfProcess();
    // One lookup worker at most; the margin is for threads of the test's own
    // marketplace that come and go. A thread per waiting lookup would be
    // two thousand. The lookups are not waited for: the queue is emptied by
    // hand.
    EXPECT_LE(threadsWhileWaiting, threadsBefore + 16);
    Grid().DeleteRow(1);
    while (Grid().RowCount() > 1) Grid().DeleteRow(1);
    traceLock->Leave();
    WaitForLookupsToSettle();
}

TEST_F(LookupQueueTest, TheUpdateNoticeIsCarriedOutOnTheUserInterfaceThreadOnItsOwnRow)
{
    StartWithOrders({ShippedOrder("1701", "buyer", {{"SENT_SCAN", 3600, 2}})});
    const int row = AddRow("1701", texts::kInTransit);
    QueuingDesktop ui;
    platform::InstallDesktop(&ui);

    TraceRow(Grid().IdOfRow(row));  // as the lookup worker runs it

    // The worker touched neither the seller's name nor the tray: the notice
    // waits for the user-interface thread.
    EXPECT_EQ(Grid().Cell(row, 4), texts::kDelivering);
    EXPECT_TRUE(tray_.Balloons().empty());
    EXPECT_TRUE(ui.SoundsPlayed().empty());
    EXPECT_EQ(Grid().CurrentRow(), -1);
    EXPECT_EQ(ui.Posted(), 1u);

    // Rows inserted at the top before the notice runs: the cursor still
    // lands on the row the notice was raised for.
    Grid().InsertRowBefore(1);
    Grid().InsertRowBefore(1);
    ui.RunPosted();

    EXPECT_EQ(Grid().CurrentRow(), row + 2);
    EXPECT_EQ(Grid().CurrentColumn(), 1);
    ASSERT_EQ(tray_.Balloons().size(), 1u);
    EXPECT_EQ(tray_.Balloons()[0].title, "seller");
    EXPECT_EQ(ui.SoundsPlayed(), (std::vector<std::string>{texts::kUpdateSoundFile}));
    desktop_ = &test_support::InstallFakePlatform();
}

// A row the view's filter hides: the balloon and the sound as ever, but the
// cursor stays where the seller has it; the balloon's click brings every
// row back and shows the row.
TEST_F(LookupQueueTest, ANoticeForARowTheFilterHidesLeavesTheCursorAndItsClickShowsTheRow)
{
    StartWithOrders({ShippedOrder("1901", "buyer", {{"SENT_SCAN", 3600, 2}})});
    AddRow("1900", texts::kSigned);
    const int row = AddRow("1901", texts::kInTransit);
    const platform::RowId id = Grid().IdOfRow(row);
    GridWithView().HideRowOfId(id);
    Grid().SetCurrentCell(1, 0);

    TraceRow(id);

    EXPECT_EQ(Grid().Cell(row, kStatusColumn), texts::kDelivering);
    ASSERT_EQ(tray_.Balloons().size(), 1u);
    EXPECT_EQ(Grid().CurrentRow(), 1);
    EXPECT_FALSE(Grid().ShowsRow(row));

    ShowRowOfNotice(id);
    EXPECT_TRUE(Grid().ShowsRow(row));
    EXPECT_EQ(Grid().CurrentRow(), row);
    EXPECT_EQ(Grid().CurrentColumn(), kBuyerColumn);
}

TEST_F(LookupQueueTest, ANoticeForARowDeletedBeforeItRunsDoesNothing)
{
    StartWithOrders({ShippedOrder("1801", "buyer", {{"SENT_SCAN", 3600, 2}})});
    const int row = AddRow("1801", texts::kInTransit);
    QueuingDesktop ui;
    platform::InstallDesktop(&ui);
    TraceRow(Grid().IdOfRow(row));
    Grid().DeleteRow(row);
    ui.RunPosted();
    EXPECT_EQ(Grid().CurrentRow(), -1);
    EXPECT_TRUE(tray_.Balloons().empty());
    desktop_ = &test_support::InstallFakePlatform();
}

}  // namespace
}  // namespace tracking_test
