// The harvest against list replies that a hostile or failing marketplace
// gives: page counts that are huge, negative, spaced or missing, a list that
// cannot be read at all, and pages that come back without the list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "common/program_values.h"
#include "common/texts.h"
#include "demo/faults.h"
#include "tests/support/loopback_http_server.h"
#include "tracking/lookup_settings.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking/sold_orders_query.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

using Rows = std::vector<std::string>;

std::string ListReply(const std::string& totalPage, const Rows& orderIds)
{
    std::string orders;
    for (const auto& id : orderIds)
        orders += (orders.empty() ? "" : ",") + std::string("{\"buyer\":{\"nick\":\"b") + id +
                  "\"},\"id\":\"" + id + "\"}";
    return "{\"error\":\"\",\"mainOrders\":[" + orders +
           "],\"page\":{\"currentPage\":1,\"pageSize\":15,\"totalNumber\":0,\"totalPage\":" + totalPage +
           "}}";
}

int PageOf(const test_support::HttpRequestRecord& request)
{
    const size_t at = request.body.find("pageNum=");
    return at == std::string::npos ? 0 : std::atoi(request.body.c_str() + at + 8);
}

class HostileListsTest : public TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        // An order whose numbers come back empty is not asked again.
        logisticsRetryCount = 0;
    }
    void TearDown() override
    {
        TrackingFixture::TearDown();
        server_.reset();
    }

    // A marketplace whose every request is answered by `handler`.
    void Serve(test_support::LoopbackHttpServer::Handler handler)
    {
        server_ = std::make_unique<test_support::LoopbackHttpServer>(std::move(handler));
        UseMarketplace(server_->MarketplaceAddress());
    }
    std::vector<test_support::HttpRequestRecord> ListRequests()
    {
        return server_->RequestsTo("/trade/itemlist/asyncSold.htm");
    }

    // Runs the harvest; a harvest that does not end cannot be stopped, so
    // the test program ends with the failure.
    void HarvestToTheEnd(const std::string& what)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread([done] {
            HarvestShippedOrders();
            *done = true;
        }).detach();
        if (!WaitFor([&] { return done->load(); }, 30)) {
            std::fprintf(stderr, "FAILED: the harvest of %s never ended\n", what.c_str());
            std::_Exit(1);
        }
    }

    std::unique_ptr<test_support::LoopbackHttpServer> server_;
};

TEST_F(HostileListsTest, APageCountOutsideZeroToTheBoundIsAListThatCouldNotBeRead)
{
    maxOrderPages = 5;
    const struct {
        std::string totalPage;  // as the reply writes it; "" leaves the paging figures out
        int listRequests;
        bool read;
    } cases[] = {
        {"2", 3, true},  {" 3 ", 4, true},          {"0", 1, true},   {"5", 6, true},
        {"6", 1, false}, {"99999999999", 1, false}, {"-4", 1, false}, {"-99999999999", 1, false},
        {"", 1, false},
    };
    for (const auto& c : cases) {
        Serve([&](const test_support::HttpRequestRecord& request) {
            test_support::ServedReply reply;
            if (request.target.rfind("/trade/", 0) == 0)
                reply.body =
                    c.totalPage.empty() ? "{\"error\":\"\",\"mainOrders\":[]}" : ListReply(c.totalPage, {});
            return reply;
        });
        harvestPending = false;
        timer_.SetInterval(0);

        HarvestToTheEnd("totalPage \"" + c.totalPage + "\"");

        EXPECT_EQ(static_cast<int>(ListRequests().size()), c.listRequests) << c.totalPage;
        EXPECT_EQ(harvestPending, !c.read) << c.totalPage;
        EXPECT_EQ(
            statusBar_.PartText(platform::kMessagePart),
            c.read ? texts::kHarvestCountPrefix + "0" + texts::kHarvestCountSuffix : texts::kHarvestFailed)
            << c.totalPage;
        EXPECT_EQ(timer_.Interval(), kRefreshIntervalMs) << c.totalPage;
    }
}

TEST_F(HostileListsTest, AHarvestThatCannotReadTheListSaysSoAndTheNextTicksRunItUntilItSucceeds)
{
    StartWithOrders(
        {ShippedOrder("1101", "a", {{}}), ShippedOrder("1102", "b", {{}}), ShippedOrder("1103", "c", {{}})});
    market::FaultRule failing;
    failing.rate = 1.0;
    failing.kinds = {market::FaultKind::Http500};
    Server().Faults().Set("trade", failing);

    HarvestShippedOrders();
    EXPECT_EQ(statusBar_.PartText(platform::kMessagePart), texts::kHarvestFailed);
    EXPECT_EQ(Grid().RowCount(), 1);
    EXPECT_EQ(timer_.Interval(), kRefreshIntervalMs);

    OnRefreshTimer();  // still failing
    EXPECT_EQ(statusBar_.PartText(platform::kMessagePart), texts::kHarvestFailed);
    EXPECT_EQ(Grid().RowCount(), 1);

    Server().Faults().Clear();
    OnRefreshTimer();
    EXPECT_EQ(Column(0), (Rows{"1101", "1102", "1103"}));
    EXPECT_EQ(Column(2), (Rows{NumberOf("1101", 1), NumberOf("1102", 1), NumberOf("1103", 1)}));
    EXPECT_EQ(statusBar_.PartText(platform::kMessagePart),
              texts::kHarvestCountPrefix + "3" + texts::kHarvestCountSuffix);
    EXPECT_EQ(timer_.Interval(), kRefreshIntervalMs);

    // Once it has succeeded, a tick no longer asks for the shipped orders.
    auto harvestRequests = [&] {
        size_t n = 0;
        for (const auto& call : Calls("trade")) n += call.body.find("orderStatus=SEND") != std::string::npos;
        return n;
    };
    const size_t before = harvestRequests();
    OnRefreshTimer();
    EXPECT_EQ(harvestRequests(), before);
}

TEST_F(HostileListsTest, ARetriedHarvestSkipsTheOrdersTheGridAlreadyHolds)
{
    StartWithOrders(
        {ShippedOrder("1201", "a", {{}}), ShippedOrder("1202", "b", {{}}), ShippedOrder("1203", "c", {{}})});
    // The watch brought 1202 in at the top while the harvest was failing.
    Grid().AppendRow();
    Grid().SetCell(1, 0, "1202");
    Grid().SetCell(1, 1, "b");
    Grid().SetCell(1, 2, NumberOf("1202", 1));
    harvestPending = true;

    OnRefreshTimer();

    EXPECT_EQ(Column(0), (Rows{"1202", "1201", "1203"}));
    EXPECT_FALSE(harvestPending);
}

TEST_F(HostileListsTest, AHarvestPageThatComesBackWithoutTheListIsAskedAgainOnce)
{
    for (bool failsTwice : {false, true}) {
        auto answered = std::make_shared<std::map<int, int>>();
        Serve([answered, failsTwice](const test_support::HttpRequestRecord& request) {
            test_support::ServedReply reply;
            if (request.target.rfind("/trade/", 0) != 0) return reply;
            const int page = PageOf(request);
            const int times = ++(*answered)[page];
            if (page == 2 && (times == 1 || failsTwice)) {
                reply.body = times == 1 ? "" : "<html>busy</html>";
                return reply;
            }
            reply.body = ListReply("3", {std::to_string(1300 + page)});
            return reply;
        });
        while (Grid().RowCount() > 1) Grid().DeleteRow(1);
        harvestPending = false;

        HarvestToTheEnd("a failing page");

        std::vector<int> pages;
        for (const auto& request : ListRequests()) pages.push_back(PageOf(request));
        EXPECT_EQ(pages, (std::vector<int>{1, 1, 2, 2, 3})) << failsTwice;
        EXPECT_EQ(Column(0), failsTwice ? (Rows{"1301", "1303"}) : (Rows{"1301", "1302", "1303"}));
        EXPECT_EQ(harvestPending, failsTwice);
        WaitForLookupsToSettle();
    }
}

// A detail page whose first logistics number reads ";YT1": the order's
// answer begins with an empty piece, so its main row keeps an empty number
// with the parcel below it. Refresh ticks must not take that row for one
// still without numbers and add the parcel again each time.
TEST_F(HostileListsTest, AnOrderWhoseNumbersBeginEmptyKeepsItsRowsOverTwentyTicks)
{
    Serve([](const test_support::HttpRequestRecord& request) {
        test_support::ServedReply reply;
        if (request.target.rfind("/trade/", 0) == 0) {
            reply.body = request.body.find("orderStatus=SEND") != std::string::npos ? ListReply("1", {"1401"})
                                                                                    : ListReply("1", {});
        } else if (request.target.find("trade_id=") != std::string::npos) {
            reply.body = "<html><li \"wl-orderLP\"><em>;YT1</em></li></html>";
        }
        return reply;
    });
    HarvestToTheEnd("an order whose numbers begin empty");
    const std::string same = texts::kSameOrderMarker;
    ASSERT_EQ(Column(0), (Rows{"1401", same}));
    ASSERT_EQ(Column(2), (Rows{"", "YT1"}));
    const size_t detailAsks = server_->RequestsTo("/user/order_detail_new.htm").size();

    for (int tick = 0; tick < 20; ++tick) OnRefreshTimer();

    EXPECT_EQ(Column(0), (Rows{"1401", same}));
    EXPECT_EQ(Column(2), (Rows{"", "YT1"}));
    EXPECT_EQ(server_->RequestsTo("/user/order_detail_new.htm").size(), detailAsks);
    WaitForLookupsToSettle();
}

}  // namespace
}  // namespace tracking_test
