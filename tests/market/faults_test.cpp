// Faults happen at the configured rate, in the same places for the same
// seed, only where they are configured, and each kind shows as it should.
#include <gtest/gtest.h>

#include "common/patterns.h"
#include "demo/faults.h"
#include "platform/regex.h"
#include "platform/text.h"
#include "tests/support/market_fixture.h"

namespace market_test {
using namespace test_support;
namespace {

class FaultsTest : public MarketFixture {
protected:
    void SetUp() override
    {
        StartMarket();
        cookie_ = SignIn();
        const auto data = TheMarket().Snapshot();
        for (const auto& order : data.orders)
            if (order.status == market::OrderStatus::Shipped && traceUrl_.empty())
                traceUrl_ = ProgramAddress(EndpointRole::Trace, order.parcels[0].logisticsNumber);
    }
    void SetFault(const std::string& endpoint, double rate, std::vector<market::FaultKind> kinds,
                  int delayMs = 10)
    {
        Server().Faults().Set(endpoint, market::FaultRule{rate, std::move(kinds), delayMs});
    }
    // Status codes of `count` trace requests in a row.
    std::vector<long> TraceStatuses(int count)
    {
        std::vector<long> statuses;
        for (int i = 0; i < count; ++i) statuses.push_back(Get(traceUrl_, cookie_).status);
        return statuses;
    }

    std::string cookie_;
    std::string traceUrl_;
};

TEST_F(FaultsTest, RateIsMetAndTheSameSeedHitsTheSameRequests)
{
    SetFault("trace", 0.3, {market::FaultKind::Http500});
    std::vector<long> first = TraceStatuses(300);
    long failed = std::count(first.begin(), first.end(), 500L);
    EXPECT_GT(failed, 60);
    EXPECT_LT(failed, 120);
    EXPECT_EQ(std::count(first.begin(), first.end(), 200L), 300 - failed);

    // Setting the rule again starts its sequence again.
    SetFault("trace", 0.3, {market::FaultKind::Http500});
    EXPECT_EQ(TraceStatuses(300), first);
}

TEST_F(FaultsTest, RatesOfNothingAndEverything)
{
    SetFault("trace", 1.0, {market::FaultKind::Http500});
    for (long status : TraceStatuses(20)) EXPECT_EQ(status, 500);
    SetFault("trace", 0.0, {market::FaultKind::Http500});
    for (long status : TraceStatuses(20)) EXPECT_EQ(status, 200);
}

TEST_F(FaultsTest, AFaultStaysOnItsEndpointAndTheWildcardCoversTheRest)
{
    SetFault("trace", 1.0, {market::FaultKind::Http500});
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::SellerCentre), cookie_).status, 200);
    SetFault("*", 1.0, {market::FaultKind::Http500});
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::SellerCentre), cookie_).status, 500);
    Server().Faults().Clear();
    EXPECT_EQ(Get(ProgramAddress(EndpointRole::SellerCentre), cookie_).status, 200);
}

TEST_F(FaultsTest, EachKindShowsAsItShould)
{
    const std::string intact = Get(traceUrl_, cookie_).body;
    ASSERT_FALSE(platform::AllMatches(patterns::kWaybill, intact).empty());

    SetFault("trace", 1.0, {market::FaultKind::Delay});
    EXPECT_EQ(Get(traceUrl_, cookie_).body, intact);

    SetFault("trace", 1.0, {market::FaultKind::Http500});
    HttpReply error = Get(traceUrl_, cookie_);
    EXPECT_EQ(error.status, 500);
    EXPECT_NE(error.contentType.find("text/html"), std::string::npos);
    EXPECT_TRUE(platform::Contains(error.body, "<html>"));

    SetFault("trace", 1.0, {market::FaultKind::Truncate});
    for (int i = 0; i < 10; ++i) {
        HttpReply cut = Get(traceUrl_, cookie_);
        // The whole length is announced and fewer bytes come, as from a
        // server failing in the middle: the transfer sees the cut.
        EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
        EXPECT_EQ(cut.status, 200);
        EXPECT_FALSE(cut.body.empty());
        EXPECT_LT(cut.body.size(), intact.size());
        EXPECT_EQ(intact.compare(0, cut.body.size(), cut.body), 0);
    }

    SetFault("trace", 1.0, {market::FaultKind::Garbage});
    HttpReply garbage = Get(traceUrl_, cookie_);
    EXPECT_EQ(garbage.status, 200);
    EXPECT_NE(garbage.body, intact);
    EXPECT_TRUE(platform::AllMatches(patterns::kWaybill, garbage.body).empty());

    SetFault("trace", 1.0, {market::FaultKind::Utf8});
    HttpReply utf8 = Get(traceUrl_, cookie_);
    EXPECT_EQ(utf8.status, 200);
    EXPECT_EQ(utf8.body, platform::Utf8FromGbk(intact));
    EXPECT_NE(utf8.body, intact) << "the reply carries Chinese text";
    EXPECT_NE(utf8.contentType.find("charset=utf-8"), std::string::npos) << utf8.contentType;

    SetFault("trace", 1.0, {market::FaultKind::Reset});
    HttpReply reset = Get(traceUrl_, cookie_);
    EXPECT_TRUE(reset.code == CURLE_RECV_ERROR || reset.code == CURLE_GOT_NOTHING)
        << curl_easy_strerror(reset.code);
    EXPECT_TRUE(reset.body.empty());

    // The market goes on serving after every kind.
    Server().Faults().Clear();
    EXPECT_EQ(Get(traceUrl_, cookie_).body, intact);
}

TEST_F(FaultsTest, MixedKindsAreAllDrawn)
{
    SetFault("trace", 1.0,
             {market::FaultKind::Http500, market::FaultKind::Reset, market::FaultKind::Garbage});
    int errors = 0, resets = 0, garbage = 0;
    for (int i = 0; i < 60; ++i) {
        HttpReply reply = Get(traceUrl_, cookie_);
        errors += reply.status == 500 ? 1 : 0;
        resets += reply.code != CURLE_OK ? 1 : 0;
        garbage += reply.status == 200 ? 1 : 0;
    }
    EXPECT_GT(errors, 0);
    EXPECT_GT(resets, 0);
    EXPECT_GT(garbage, 0);
}

struct SettingCase {
    const char* setting;
    bool valid;
    const char* endpoint;
    double rate;
    size_t kinds;
    int delayMs;
};

void PrintTo(const SettingCase& c, std::ostream* out)
{
    *out << c.setting;
}

class FaultSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(FaultSettingTest, Reads)
{
    const auto& param = GetParam();
    std::string endpoint;
    market::FaultRule rule;
    ASSERT_EQ(market::ParseFaultSetting(param.setting, endpoint, rule), param.valid);
    if (!param.valid) return;
    EXPECT_EQ(endpoint, param.endpoint);
    EXPECT_DOUBLE_EQ(rule.rate, param.rate);
    EXPECT_EQ(rule.kinds.size(), param.kinds);
    EXPECT_EQ(rule.delayMs, param.delayMs);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FaultSettingTest,
    ::testing::Values(SettingCase{"trace:0.5", true, "trace", 0.5, 0, 1000},
                      SettingCase{"*:1:reset+garbage", true, "*", 1.0, 2, 1000},
                      SettingCase{"trade:0.25:delay,truncate,http500:250", true, "trade", 0.25, 3, 250},
                      SettingCase{"wuliu:0.3:utf8+garbage", true, "wuliu", 0.3, 2, 1000},
                      SettingCase{"trace", false, "", 0, 0, 0}, SettingCase{":0.5", false, "", 0, 0, 0},
                      SettingCase{"trace:1.5", false, "", 0, 0, 0},
                      SettingCase{"trace:-0.1", false, "", 0, 0, 0},
                      SettingCase{"trace:abc", false, "", 0, 0, 0},
                      SettingCase{"trace:0.5:explode", false, "", 0, 0, 0},
                      SettingCase{"trace:0.5:reset:-3", false, "", 0, 0, 0},
                      SettingCase{"trace:0.5:reset:10:extra", false, "", 0, 0, 0}));

TEST(FaultBodies, AUtf8ReplyCarriesTheSameTextAndNamesItsCharset)
{
    const std::string gbk = platform::GbkFromUtf8("圆通速递 ok");
    EXPECT_EQ(market::Utf8Body(gbk), "圆通速递 ok");
    EXPECT_EQ(market::Utf8ContentType("application/json;charset=gbk"), "application/json;charset=utf-8");
    EXPECT_EQ(market::Utf8ContentType("image/png"), "image/png");
    EXPECT_EQ(market::FaultKindNamed("utf8"), market::FaultKind::Utf8);
    EXPECT_EQ(market::FaultKindName(market::FaultKind::Utf8), "utf8");
}

TEST(FaultBodies, TruncationKeepsABeginningAndGarbageKeepsALength)
{
    const std::string body(1000, 'x');
    for (std::uint64_t salt : {0ull, 1ull, 499ull, 500ull, 123456789ull}) {
        std::string cut = market::TruncatedBody(body, salt);
        EXPECT_GE(cut.size(), 250u);
        EXPECT_LT(cut.size(), 1000u);
    }
    EXPECT_EQ(market::TruncatedBody("", 3), "");
    EXPECT_EQ(market::TruncatedBody("a", 3), "");
    EXPECT_EQ(market::TruncatedBody("ab", 3), "a");
    EXPECT_EQ(market::GarbageBody(1000, 5).size(), 1000u);
    EXPECT_EQ(market::GarbageBody(0, 5).size(), 64u);
    EXPECT_EQ(market::GarbageBody(100, 5), market::GarbageBody(100, 5));
    EXPECT_NE(market::GarbageBody(100, 5), market::GarbageBody(100, 6));
}

}  // namespace
}  // namespace market_test
