// The event lines code discovery shows for one trace reply.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dictionary/trace_code_lines.h"
#include "platform/text.h"

namespace {

using platform::GbkFromUtf8;

const char kWaybill[] = R"({"mailNo":"YT1001","cpName":"圆通速递","fullTraceDetail":[)";
const char kGot[] = R"({"action":"GOT","time":"2024-05-01 08:00:00","desc":"已揽收"},)";
const char kSigned[] = R"({"action":"SIGNED","time":"2024-05-02 09:30:00","desc":"已签收"}]})";

TEST(TraceCodeLines, ListCodeAndDescriptionOfEveryEventInReplyOrder)
{
    const struct {
        const char* what;
        std::string reply;                 // UTF-8
        std::optional<std::string> lines;  // UTF-8, CR LF
    } cases[] = {
        {"no waybill", std::string("jsonp43(") + kGot + kSigned + ")", std::nullopt},
        {"an empty reply", "", std::nullopt},
        {"a waybill without events", std::string("jsonp43(") + kWaybill + "]})", ""},
        {"two events", std::string("jsonp43(") + kWaybill + kGot + kSigned + ")",
         "█ GOT █ 已揽收\r\n█ SIGNED █ 已签收\r\n"},
    };
    for (const auto& c : cases) {
        const std::optional<platform::Text> lines = TraceCodeLinesOfReply(GbkFromUtf8(c.reply));
        ASSERT_EQ(lines.has_value(), c.lines.has_value()) << c.what;
        if (lines) {
            EXPECT_EQ(*lines, GbkFromUtf8(*c.lines)) << c.what;
        }
    }
}

TEST(TraceCodeLines, KeepTheBlockMarkInTheProgramsCodePage)
{
    const auto lines = TraceCodeLinesOfReply(GbkFromUtf8(std::string(kWaybill) + kGot));
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(platform::Utf8FromGbk(*lines), "█ GOT █ 已揽收\r\n");
}

}  // namespace
