// A logistics page that says the order is closed is read as closed whatever
// single-byte characters (the euro sign 0x80, a stray 0xFF) stand before
// the closed-order text; a page that arrived whole is read by its numbers
// whatever its markup, its end tag left out included.
#include <gtest/gtest.h>

#include <string>

#include "../support/cookie_store_sandbox.h"
#include "../support/fake_desktop.h"
#include "../support/loopback_http_server.h"
#include "../support/scoped_marketplace.h"
#include "common/texts.h"
#include "platform/text.h"
#include "tracking/logistics_number_fetch.h"

namespace {

using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

class ClosedOrderPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::InstallFakePlatform();
        test_support::FreshCookieStoreFile();
    }

    std::string page_;
    LoopbackHttpServer server_{[this](const HttpRequestRecord&) {
        ServedReply reply;
        reply.body = page_;
        return reply;
    }};
    // After the server: the program's marketplace while the server serves.
    test_support::ScopedMarketplace marketplace_{server_.MarketplaceAddress().c_str()};
};

TEST_F(ClosedOrderPageTest, ASingleByteCharacterBeforeTheClosedTextDoesNotHideIt)
{
    const struct {
        const char* what;
        std::string before;
    } cases[] = {
        {"a euro sign", "\x80"},
        {"two euro signs", "\x80\x80"},
        {"a stray 0xFF", "\xFF"},
        {"plain text", "x"},
    };
    for (const auto& c : cases) {
        page_ = "<p>" + c.before + texts::kOrderClosed + "</p>";
        EXPECT_EQ(FetchLogisticsNumbers("1001"), texts::kOrderClosed) << c.what;
    }
}

TEST_F(ClosedOrderPageTest, AWholeReplyIsReadByItsNumbersWhateverItsMarkup)
{
    const std::string first = "<li \"wl-orderLP\"><em>LP1</em></li>";
    const std::string second = "<li \"wl-orderLP\"><em>LP2</em></li>";
    const struct {
        const char* what;
        std::string page;
        std::string numbers;
    } cases[] = {
        {"a whole page", "<html><body>" + first + second + "</body></html>", "LP1;LP2"},
        {"a whole page in capitals", "<HTML><BODY>" + first + second + "</BODY></HTML>\r\n", "LP1;LP2"},
        {"a page that ends after its body", "<html><body>" + first + second + "</body>", "LP1;LP2"},
        {"a page whose end tag has a space", "<html><body>" + first + second + "</body></html >", "LP1;LP2"},
        {"a page that stops after its first parcel", "<html><body>" + first + "<li \"wl-or", "LP1"},
        {"a reply without a page", first + second, "LP1;LP2"},
    };
    for (const auto& c : cases) {
        page_ = c.page;
        EXPECT_EQ(FetchLogisticsNumbers("1001"), c.numbers) << c.what;
    }
}

}  // namespace
