// The request log has one line per request, written when its reply was
// finished, with every field a test needs to tell what the program sent.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "common/patterns.h"
#include "demo/faults.h"
#include "demo/json_text.h"
#include "demo/request_log.h"
#include "platform/regex.h"
#include "tests/support/market_fixture.h"
#include "tracking/sold_orders_query.h"

namespace market_test {
using namespace test_support;
namespace {

// The text of a string field of a log line, with \u00XX turned back into bytes.
std::string Field(const std::string& line, const std::string& name)
{
    auto matches = platform::AllMatches("\"" + name + "\":\"((?:[^\"\\\\]|\\\\.)*)\"", line);
    if (matches.empty()) return "<missing>";
    std::string raw = matches[0][1], out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'u') {
            out.push_back(static_cast<char>(std::stoi(raw.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else if (raw[i] == '\\' && i + 1 < raw.size()) {
            out.push_back(raw[++i]);
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

class RequestLogTest : public MarketFixture {
protected:
    void SetUp() override
    {
        char path[] = "/tmp/market_log_XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        logPath_ = path;
        auto options = DefaultOptions();
        options.logPath = logPath_;
        StartMarket(options);
    }
    void TearDown() override
    {
        MarketFixture::TearDown();
        std::remove(logPath_.c_str());
    }
    std::string logPath_;
};

TEST_F(RequestLogTest, EveryRequestIsOneLineWithWhatWasSent)
{
    const std::string cookie = SignIn();
    Post(ProgramAddress(EndpointRole::Trade), HarvestFormBody(2), cookie);
    Get(ProgramAddress(EndpointRole::Trace, "LP001"), cookie);
    Get(ProgramAddress(EndpointRole::MemberHome));
    Get(Url("myseller", "/avatar/seller.png"));
    Get(Url("nowhere", "/x"));
    Server().Faults().Set("wuliu", market::FaultRule{1.0, {market::FaultKind::Reset}, 0});
    Get(ProgramAddress(EndpointRole::Logistics, "123"), cookie);
    Get(Url("control", "/state"));  // control requests are not logged
    Get(Url("trade", "/__control/state"));

    auto lines = Server().Log().Lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(Server().Log().Count(), 6u);

    const auto& post = lines[0];
    EXPECT_EQ(Field(post, "method"), "POST");
    EXPECT_EQ(Field(post, "host"), "trade." + Base());
    EXPECT_EQ(Field(post, "path"), "/trade/itemlist/asyncSold.htm");
    EXPECT_EQ(Field(post, "query"), "event_submit_do_query=1&_input_charset=utf8");
    EXPECT_EQ(Field(post, "body"), HarvestFormBody(2));
    EXPECT_EQ(Field(post, "role"), "trade");
    EXPECT_NE(post.find("\"status\":200"), std::string::npos);
    // Header values reach the log as the server read them (%XX decoded).
    EXPECT_NE(Field(post, "Cookie").find("cookie2="), std::string::npos);

    EXPECT_EQ(Field(lines[1], "query"), "callback=jsonp43&dimension=ORDER_CODE&orderCode=LP001");
    EXPECT_NE(lines[2].find("\"status\":302"), std::string::npos);
    EXPECT_EQ(Field(lines[3], "role"), "avatar");
    EXPECT_NE(lines[4].find("\"status\":404"), std::string::npos);
    EXPECT_EQ(Field(lines[5], "fault"), "reset");
    EXPECT_EQ(Field(lines[0], "fault"), "");

    // "YYYY-MM-DD HH:MM:SS.mmm": digits everywhere but at the separators.
    auto isStamp = [](const std::string& text) {
        const std::string shape = "0000-00-00 00:00:00.000";
        if (text.size() != shape.size()) return false;
        for (size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
                return false;
        return true;
    };
    for (const auto& line : lines) {
        std::string arrived = Field(line, "time"), finished = Field(line, "finished");
        EXPECT_TRUE(isStamp(arrived)) << arrived;
        EXPECT_TRUE(isStamp(finished)) << finished;
        EXPECT_LE(arrived, finished);
    }

    std::ifstream file(logPath_);
    std::vector<std::string> written;
    for (std::string line; std::getline(file, line);) written.push_back(line);
    EXPECT_EQ(written, lines);
}

TEST_F(RequestLogTest, LinesReadBackFromAGivenNumber)
{
    for (int i = 0; i < 5; ++i) Get(ProgramAddress(EndpointRole::Trace, "LP" + std::to_string(i)));
    auto tail = Server().Log().Lines(3);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_NE(tail[0].find("orderCode=LP3"), std::string::npos);
    EXPECT_TRUE(Server().Log().Lines(5).empty());
    HttpReply viaControl = Get(Url("control", "/log?from=4"));
    EXPECT_EQ(viaControl.body, tail[1] + "\n");
}

TEST(RequestLogLine, KeepsAnyBytesAsCodePoints)
{
    market::LoggedRequest request;
    request.method = "POST";
    request.body = std::string("a\"b\\c\n\x01\xC4\xE3", 9);
    std::string line = market::LogLineOf(request);
    EXPECT_NE(line.find(R"("body":"a\"b\\c\n\u0001\u00c4\u00e3")"), std::string::npos) << line;
    for (unsigned char c : line) EXPECT_LT(c, 0x80);
}

TEST(JsonText, DoubleByteCharactersStayWholeInMarketReplies)
{
    // "乗" in code page 936 is 81 5C: its second byte is a backslash.
    const std::string text = "a\x81\x5C\"";
    EXPECT_EQ(market::JsonQuoted(text), "\"a\x81\x5C\\\"\"");
    EXPECT_EQ(market::JsonQuotedUtf8("\xE4\xB8\xAD\""), "\"\xE4\xB8\xAD\\\"\"");
}

}  // namespace
}  // namespace market_test
