/*
 * Checks LogisticsInfoText, which turns a tracking reply into one block per waybill and a closing
 * line. Each block has a header of the order cell and the carrier with its number, then one
 * "time,desc" line per event, then a blank line, all ended with CRLF. Every event found in the
 * reply is listed under every waybill, wherever it stands in the reply. LogisticsInfoTextBeginning
 * gives the leading lines up to a given number of event lines, and LogisticsInfoTextIsShort tells
 * which replies count as short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/logistics_info_text.h"
#include "common/texts.h"

namespace {

// A JSONP-wrapped reply. kTwoBlocks shows all three events repeated under both waybills, not only
// under the waybill they were nested in.
DORVAN_TEXT(kTwoWaybillsThreeEvents,
            R"reply(jsonp43({"data":[{"mailNo":"YT001","cpName":"圆通速递","fullTraceDetail":[)reply"
            R"reply({"action":"GOT","time":"2024-05-01 08:00:00","desc":"已揽收"},)reply"
            R"reply({"action":"TRANSPORT","time":"2024-05-01 12:00:00","desc":"运输中"}]},)reply"
            R"reply({"mailNo":"SF002","cpName":"顺丰速运","fullTraceDetail":[)reply"
            R"reply({"action":"SIGNED","time":"2024-05-02 09:30:00","desc":"已签收"}]}]}))reply");
DORVAN_TEXT(kTwoBlocks,
            "订单编号：123 圆通速递：YT001\r\n"
            "2024-05-01 08:00:00,已揽收\r\n"
            "2024-05-01 12:00:00,运输中\r\n"
            "2024-05-02 09:30:00,已签收\r\n"
            "\r\n"
            "订单编号：123 顺丰速运：SF002\r\n"
            "2024-05-01 08:00:00,已揽收\r\n"
            "2024-05-01 12:00:00,运输中\r\n"
            "2024-05-02 09:30:00,已签收\r\n"
            "\r\n"
            "以上是所有运送信息。");

// A waybill without fullTraceDetail still gets its header, followed by a blank line.
DORVAN_TEXT(kWaybillWithoutEvents, R"reply(jsonp43({"data":[{"mailNo":"SF002","cpName":"顺丰速运"}]}))reply");
DORVAN_TEXT(kHeaderOnly, "订单编号：123 顺丰速运：SF002\r\n\r\n以上是所有运送信息。");
DORVAN_TEXT(kContinuationHeaderOnly,
            "订单编号：同上(同单多个物流编号) 顺丰速运：SF002\r\n\r\n以上是所有运送信息。");

// An event listed before the waybill still belongs to the block.
DORVAN_TEXT(
    kEventBeforeWaybill,
    R"reply({"action":"GOT","time":"08:00","desc":"已揽收"},{"mailNo":"ZT3","cpName":"中通快递"})reply");
// The event's line follows the header even though the event came before the waybill in the reply.
DORVAN_TEXT(kEventBeforeWaybillText, "订单编号：9 中通快递：ZT3\r\n08:00,已揽收\r\n\r\n以上是所有运送信息。");

DORVAN_TEXT(kClosingOnly, "以上是所有运送信息。");
// Header of a waybill whose number and carrier are both empty.
DORVAN_TEXT(kEmptyWaybillHeader, "订单编号：1 ：\r\n");

// orderCell is written into each header as given; for texts::kSameOrderMarker the header takes the
// form in kContinuationHeaderOnly.
struct DetailCase {
    const char* what;
    std::string reply;
    std::string orderCell;
    std::string expected;
};

TEST(LogisticsInfoText, LaysOutEachWaybillWithAllEventsOfTheReply)
{
    // Events with no waybill make no block, so such a reply, like an empty one, gives only the
    // closing line.
    const std::vector<DetailCase> cases = {
        {"two waybills, three events", kTwoWaybillsThreeEvents, "123", kTwoBlocks},
        {"empty reply", "", "123", kClosingOnly},
        {"reply without waybill", R"({"action":"GOT","time":"1","desc":"x"})", "123", kClosingOnly},
        {"waybill without events", kWaybillWithoutEvents, "123", kHeaderOnly},
        {"continuation row", kWaybillWithoutEvents, texts::kSameOrderMarker, kContinuationHeaderOnly},
        {"event before the waybill", kEventBeforeWaybill, "9", kEventBeforeWaybillText},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogisticsInfoText(c.reply, c.orderCell), c.expected);
    }
}

TEST(LogisticsInfoText, FinishesOnAMegabyteOfUnfinishedWaybills)
{
    std::string reply;
    while (reply.size() < 1024 * 1024) reply += "\"mailNo\":\"";
    EXPECT_EQ(LogisticsInfoText(reply, "123"), kClosingOnly);
}

TEST(LogisticsInfoText, StaysBoundedWhenThousandsOfWaybillsMeetThousandsOfEvents)
{
    // Unbounded, every one of 20000 blocks would repeat 20000 event lines.
    std::string reply;
    for (int i = 0; i < 20000; ++i) reply += R"("mailNo":"","cpName":"")";
    for (int i = 0; i < 20000; ++i) reply += R"("action":"","time":"","desc":"")";
    const std::string text = LogisticsInfoText(reply, "1");
    // The 64 MiB bound is far below 20000 × 20000 repeated event lines.
    EXPECT_LT(text.size(), 64u * 1024 * 1024);
    // An empty number and an empty carrier for order cell "1" give the header in
    // kEmptyWaybillHeader.
    EXPECT_EQ(text.substr(0, kEmptyWaybillHeader.size()), kEmptyWaybillHeader);
    EXPECT_EQ(text.substr(text.size() - kClosingOnly.size()), kClosingOnly);
}

// The beginning shown before the whole text is built is always the whole
// text's first bytes, ending after a line end, whatever the reply; only a
// reply of a few thousand lines counts as short.
TEST(LogisticsInfoText, TheBeginningIsTheWholeTextsFirstLinesAndOnlySmallTextsAreShort)
{
    std::string manyByMany;
    // 300 waybills each listing 300 events gives 90000 event lines in the whole text, well beyond
    // a limit of 200.
    for (int i = 0; i < 300; ++i) manyByMany += R"("mailNo":"M)" + std::to_string(i) + R"(","cpName":"C")";
    for (int i = 0; i < 300; ++i)
        manyByMany += R"("action":"A","time":"T)" + std::to_string(i) + R"(","desc":"D")";
    std::string longReply;
    while (longReply.size() < 128 * 1024) longReply += R"("action":"A","time":"1","desc":"x")";
    longReply += R"("mailNo":"L","cpName":"C")";
    struct BeginningCase {
        const char* what;
        std::string reply;
        size_t eventLines;
        bool isShort;
        // Worked counts: two waybills with limit 200 give the header plus three events, 4 lines;
        // limit 2 gives 3 lines; 300 × 300 gives a header plus 200 events, 201 lines.
        size_t expectedLines;  // lines of the beginning
    };
    const std::vector<BeginningCase> cases = {
        {"two waybills, three events", kTwoWaybillsThreeEvents, 200, true, 4},
        {"two events of three", kTwoWaybillsThreeEvents, 2, true, 3},
        {"empty reply", "", 200, true, 0},
        {"waybill without events", kWaybillWithoutEvents, 200, true, 1},
        {"event before the waybill", kEventBeforeWaybill, 200, true, 2},
        {"300 waybills × 300 events", manyByMany, 200, false, 201},
        {"a reply of 128 KB", longReply, 200, false, 201},
    };
    for (const BeginningCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string whole = LogisticsInfoText(c.reply, "7");
        const std::string beginning = LogisticsInfoTextBeginning(c.reply, "7", c.eventLines);
        // The beginning must be a prefix of the whole text.
        EXPECT_EQ(whole.substr(0, beginning.size()), beginning);
        size_t lines = 0;
        // Counts CRLFs; each step skips past the two bytes just found.
        for (size_t at = beginning.find("\r\n"); at != std::string::npos; at = beginning.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, c.expectedLines);
        if (!beginning.empty()) {
            EXPECT_EQ(beginning.substr(beginning.size() - 2), "\r\n");
        }
        EXPECT_EQ(LogisticsInfoTextIsShort(c.reply), c.isShort);
    }
}

}  // namespace
