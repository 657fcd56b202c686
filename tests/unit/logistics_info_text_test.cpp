#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/logistics_info_text.h"
#include "common/texts.h"

namespace {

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

DORVAN_TEXT(kWaybillWithoutEvents, R"reply(jsonp43({"data":[{"mailNo":"SF002","cpName":"顺丰速运"}]}))reply");
DORVAN_TEXT(kHeaderOnly, "订单编号：123 顺丰速运：SF002\r\n\r\n以上是所有运送信息。");
DORVAN_TEXT(kContinuationHeaderOnly,
            "订单编号：同上(同单多个物流编号) 顺丰速运：SF002\r\n\r\n以上是所有运送信息。");

// An event listed before the waybill still belongs to the block.
DORVAN_TEXT(
    kEventBeforeWaybill,
    R"reply({"action":"GOT","time":"08:00","desc":"已揽收"},{"mailNo":"ZT3","cpName":"中通快递"})reply");
DORVAN_TEXT(kEventBeforeWaybillText, "订单编号：9 中通快递：ZT3\r\n08:00,已揽收\r\n\r\n以上是所有运送信息。");

DORVAN_TEXT(kClosingOnly, "以上是所有运送信息。");
// Header of a waybill whose number and carrier are both empty.
DORVAN_TEXT(kEmptyWaybillHeader, "订单编号：1 ：\r\n");

struct DetailCase {
    const char* what;
    std::string reply;
    std::string orderCell;
    std::string expected;
};

TEST(LogisticsInfoText, LaysOutEachWaybillWithAllEventsOfTheReply)
{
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
    EXPECT_LT(text.size(), 64u * 1024 * 1024);
    EXPECT_EQ(text.substr(0, kEmptyWaybillHeader.size()), kEmptyWaybillHeader);
    EXPECT_EQ(text.substr(text.size() - kClosingOnly.size()), kClosingOnly);
}

}  // namespace
