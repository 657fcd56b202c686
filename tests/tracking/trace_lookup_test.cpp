// Trace lookups on grid rows: status words, colours, the 2-day rule, the
// update notice, the changed marks and the tray tip that counts them, row
// identity, and the refresh tick that starts them.
#include <gtest/gtest.h>

#include "common/program_values.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "tracking/changed_rows.h"
#include "tracking/logistics_lookup.h"
#include "tracking/refresh.h"
#include "tracking/trace_queue.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

// Event ages in the plans are in seconds.
constexpr long kDay = 86400;

class TraceLookupTest : public TrackingFixture {
protected:
    // Puts a row for `orderId`'s first parcel into the grid, showing `shown`
    // in column 4 and, when given, a background.
    int AddRow(const std::string& orderId, const std::string& shown,
               std::optional<platform::ColourRef> colour = std::nullopt)
    {
        // AppendRow returns the new row's index; column 2 takes the first parcel's number, which
        // the lookup sends to the market.
        int row = Grid().AppendRow();
        Grid().SetCell(row, 0, orderId);
        Grid().SetCell(row, 2, NumberOf(orderId, 1));
        Grid().SetCell(row, 4, shown);
        // The colour is applied from column 0 to column 6, the two columns the checks read.
        if (colour) Grid().SetBackground(row, 0, 6, *colour);
        return row;
    }
};

// `marked`: the row keeps the changed mark (bold) afterwards: any new word
// over one shown before, the notice's cursor notwithstanding.
TEST_F(TraceLookupTest, WordsColoursAgeRuleNoticesAndChangedMarks)
{
    // action is the latest event's code, age its age in seconds, shownBefore and colourBefore what
    // the row showed before the lookup, and word and colourAfter what it must show after; notice
    // means one balloon and the cursor moved.
    const struct {
        std::string action;
        long age;
        std::string shownBefore;
        std::optional<platform::ColourRef> colourBefore;
        std::string word;
        std::optional<platform::ColourRef> colourAfter;
        bool notice;
        bool marked;
    } cases[] = {
        {"SENT_SCAN",
         3600,
         texts::kInTransit,
         {},
         texts::kDelivering,
         status_colours::kDelivering,
         true,
         true},
        {"SENT_SCAN",
         3600,
         texts::kDelivering,
         {},
         texts::kDelivering,
         status_colours::kDelivering,
         false,
         false},
        {"SIGNED", 3600, texts::kInTransit, {}, texts::kSigned, status_colours::kSigned, false, true},
        {"STA_INBOUND", 3600, "", {}, texts::kSignedByAgent, status_colours::kSignedByAgent, false, false},
        {"TMS_FAILED", 3600, texts::kShipped, {}, texts::kRefused, status_colours::kRefused, true, true},
        {"CONSIGN", 2 * kDay - 60, "", {}, texts::kShipped, status_colours::kShipped, false, false},
        {"CONSIGN", 2 * kDay + 60, "", {}, texts::kShipped, status_colours::kOverdue, false, false},
        // An unknown code shows "运送中" and keeps the colour it had, unless old.
        {"GOT", 3600, texts::kShipped, status_colours::kShipped, texts::kInTransit, status_colours::kShipped,
         false, true},
        {"GOT", 3 * kDay, texts::kShipped, status_colours::kShipped, texts::kInTransit,
         status_colours::kOverdue, false, true},
        {"SC_INBOUND_SUCCESS",
         9 * kDay,
         "",
         {},
         texts::kTransitWarehouse,
         status_colours::kTransitWarehouse,
         false,
         false},
    };
    // Order 600 + i gets one parcel whose plan ends in 3, which the checks expect to read as
    // "event 3" in column 6.
    std::vector<market::Order> orders;
    for (size_t i = 0; i < std::size(cases); ++i)
        orders.push_back(ShippedOrder(std::to_string(600 + i), "b", {{cases[i].action, cases[i].age, 3}}));
    StartWithOrders(orders);
    // With this on, the tray tip counts the rows marked changed: cases 1, 3, 5, 8 and 9 are
    // marked, giving "（5 条更新）".
    ShowChangedRowsInTrayTip();

    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        int row = AddRow(std::to_string(600 + i), c.shownBefore, c.colourBefore);
        // With no current cell, a notice that moves the cursor is seen as row becoming current, at
        // column 1.
        Grid().SetCurrentCell(-1, -1);
        const size_t balloonsBefore = tray_.Balloons().size();
        TraceRow(Grid().IdOfRow(row));
        EXPECT_EQ(Grid().Cell(row, 3), "Carrier1YT" + std::to_string(600 + i) + "1") << i;
        EXPECT_EQ(Grid().Cell(row, 4), c.word) << i;
        EXPECT_EQ(Grid().Cell(row, 6), "event 3") << i;
        for (int column : {0, 6}) EXPECT_EQ(Grid().Background(row, column), c.colourAfter) << i;
        // Only cases 1 and 5 give a notice, so two balloons and two sounds are expected after the
        // loop.
        EXPECT_EQ(tray_.Balloons().size() - balloonsBefore, c.notice ? 1u : 0u) << i;
        EXPECT_EQ(Grid().CurrentRow(), c.notice ? row : -1) << i;
        if (c.notice) {
            EXPECT_EQ(Grid().CurrentColumn(), 1) << i;
        }
        EXPECT_EQ(Grid().IsMarkedChanged(row), c.marked) << i;
    }
    EXPECT_EQ(tray_.Tip(), "seller" + platform::GbkFromUtf8("（5 条更新）"));
    ASSERT_FALSE(tray_.Balloons().empty());
    EXPECT_EQ(tray_.Balloons()[0].title, "seller");
    EXPECT_EQ(tray_.Balloons()[0].text, texts::kUpdateNotice);
    // The update balloon stays for 3000 ms.
    EXPECT_EQ(tray_.Balloons()[0].milliseconds, 3000);
    EXPECT_EQ(desktop_->SoundsPlayed(),
              (std::vector<std::string>{texts::kUpdateSoundFile, texts::kUpdateSoundFile}));
}

// Lookups one after another on one row, each with a fresh (an hour old) or
// stale (three days old) latest event: the red mark goes once the latest
// event is no longer over two days old, and the row takes its word's colour,
// or for "运送中" the last recognised word's colour, or none.
TEST_F(TraceLookupTest, TheRedStaleMarkClearsWhenAFreshEventComes)
{
    using Colour = std::optional<platform::ColourRef>;
    struct Step {
        std::string action;
        long age;
        Colour colour;
    };
    // Ages on either side of the two-day limit: one hour and three days.
    const long fresh = 3600, stale = 3 * kDay;
    const Colour none, red = status_colours::kOverdue, grey = status_colours::kTransitWarehouse,
                       lightBlue = status_colours::kShipped, blue = status_colours::kDelivering;
    // In sequence 3 no recognised word ever came, so a fresh "GOT" leaves no colour; in sequences
    // 1, 4 and 5 a fresh "GOT" brings back the colour of the last recognised word.
    const std::vector<std::vector<Step>> sequences = {
        {{"SC_INBOUND_SUCCESS", fresh, grey}, {"GOT", stale, red}, {"GOT", fresh, grey}},
        {{"CONSIGN", stale, red}, {"CONSIGN", fresh, lightBlue}},
        {{"GOT", fresh, none}, {"GOT", stale, red}, {"GOT", fresh, none}},
        {{"CONSIGN", fresh, lightBlue}, {"GOT", stale, red}, {"GOT", fresh, lightBlue}},
        {{"SENT_SCAN", fresh, blue}, {"GOT", fresh, blue}, {"GOT", stale, red}, {"SENT_SCAN", fresh, blue}},
    };
    StartWithOrders({});
    for (size_t s = 0; s < sequences.size(); ++s) {
        const std::string orderId = std::to_string(700 + s);
        const int row = AddRow(orderId, "");
        const platform::RowId id = Grid().IdOfRow(row);
        for (size_t k = 0; k < sequences[s].size(); ++k) {
            const Step& step = sequences[s][k];
            // Each step replaces the whole market data, so the lookup sees only this step's latest
            // event.
            market::DataSet data;
            data.orders = {ShippedOrder(orderId, "b", {{step.action, step.age, 3}})};
            TheMarket().ReplaceData(data);
            TraceRow(id);
            for (int column : {0, 6})
                EXPECT_EQ(Grid().Background(Grid().RowOfId(id), column), step.colour)
                    << "sequence " << s << ", step " << k;
        }
    }
}

TEST_F(TraceLookupTest, AReplyWithoutWaybillLeavesTheRowUntouched)
{
    StartWithOrders({ShippedOrder("700", "b", {{}})});
    int row = AddRow("700", texts::kDelivering, status_colours::kDelivering);
    // A number the market never gave out, so the reply has no waybill and the shown word, waybill
    // and colour must all stay as set.
    Grid().SetCell(row, 2, "LP-unknown");
    TraceRow(Grid().IdOfRow(row));
    EXPECT_EQ(Grid().Cell(row, 4), texts::kDelivering);
    EXPECT_EQ(Grid().Cell(row, 3), "");
    EXPECT_EQ(Grid().Background(row, 0), status_colours::kDelivering);
}

TEST_F(TraceLookupTest, ALookupReachesItsOwnRowAfterRowsWereInsertedAbove)
{
    StartWithOrders({ShippedOrder("801", "a", {{}}), ShippedOrder("802", "b", {{}})});
    AddRow("801", "");
    AddRow("802", "");
    // Both lookups wait on the lock while three rows are inserted above, so rows 1 and 2 have
    // moved to 4 and 5 by the time they write.
    traceLock->Enter();  // the lookups queue up behind the lock
    StartTraceThread(1);
    StartTraceThread(2);
    for (int i = 0; i < 3; ++i) Grid().InsertRowBefore(1);
    traceLock->Leave();
    ASSERT_TRUE(WaitFor([&] { return !Grid().Cell(4, 3).empty() && !Grid().Cell(5, 3).empty(); }));
    EXPECT_EQ(Grid().Cell(4, 3), "Carrier1YT8011");
    EXPECT_EQ(Grid().Cell(5, 3), "Carrier1YT8021");
    // The inserted rows get no waybill.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Grid().Cell(r, 3), "");
}

TEST_F(TraceLookupTest, RefreshLooksUpEveryRowNotExactlySignedFor)
{
    std::vector<market::Order> orders;
    for (int i = 1; i <= 4; ++i) orders.push_back(ShippedOrder(std::to_string(900 + i), "b", {{}}));
    StartWithOrders(orders);
    OpenSellerDatabase();
    AddRow("901", "");
    AddRow("902", texts::kSigned);
    // Only an exact "已签收" match is skipped: 903's text has an extra character and 904 is signed
    // for by an agent, so both are traced.
    AddRow("903", texts::kSigned + "x");
    AddRow("904", texts::kSignedByAgent);
    // A preset interval, so the history shows it first and then the tick's own changes.
    timer_.SetInterval(600000);

    OnRefreshTimer();

    EXPECT_EQ(timer_.History().back(), 600000);
    // History()[1] is the tick's first change, to 0; the tick then ends back at 600000.
    EXPECT_EQ(timer_.History()[1], 0);
    WaitForLookupsToSettle();
    std::vector<std::string> traced;
    for (const auto& call : Calls("trace"))
        traced.push_back(call.query.substr(call.query.find("orderCode=") + 10));
    // Lookups run on their own threads and may arrive in any order, so the numbers are compared
    // sorted.
    std::sort(traced.begin(), traced.end());
    EXPECT_EQ(traced, (std::vector<std::string>{NumberOf("901", 1), NumberOf("903", 1), NumberOf("904", 1)}));
}

}  // namespace
}  // namespace tracking_test
