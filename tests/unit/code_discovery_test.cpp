// How often code discovery asks for an order's logistics numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "../support/cookie_store_sandbox.h"
#include "../support/fake_desktop.h"
#include "../support/loopback_http_server.h"
#include "../support/scoped_marketplace.h"
#include "common/texts.h"
#include "dictionary/code_discovery.h"
#include "platform/text.h"

namespace {

using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

// The only path whose requests are counted; login page requests are left out of the counts.
const std::string kDetailPath = "/user/order_detail_new.htm";

// Builds a page with one wl-orderLP item per number, its label in code page 936. An empty list
// gives a page the lookup reads as answered but with no numbers.
std::string PageWithNumbers(const std::vector<std::string>& numbers)
{
    std::string page = "<html><body>";
    for (const std::string& number : numbers)
        page += "<li class=\"wl-orderLP\">" + platform::GbkFromUtf8("物流订单号：") + "<em>" + number +
                "</em></li>";
    return page + "</body></html>";
}

// The logistics detail page served from a list of answers, one per request;
// the last one repeats.
class CodeDiscoveryTest : public ::testing::Test {
protected:
    // Four attempts with a 1 ms wait keep the retry cases fast. The previous values are restored
    // in TearDown, because these are program-wide globals.
    void SetUp() override
    {
        test_support::InstallFakePlatform();
        test_support::FreshCookieStoreFile();
        savedAttempts_ = codeDiscoveryAttempts;
        savedWait_ = codeDiscoveryWaitMs;
        codeDiscoveryAttempts = 4;
        codeDiscoveryWaitMs = 1;
    }
    void TearDown() override
    {
        codeDiscoveryAttempts = savedAttempts_;
        codeDiscoveryWaitMs = savedWait_;
    }

    // Wraps each body in an otherwise default ServedReply, so a test can hand over pages alone.
    void Answer(std::vector<std::string> pages)
    {
        std::vector<ServedReply> replies;
        for (auto& page : pages) {
            ServedReply reply;
            reply.body = std::move(page);
            replies.push_back(std::move(reply));
        }
        AnswerWith(std::move(replies));
    }
    // The lock is needed because the server's handler reads replies_ and served_ on its own
    // thread. served_ is reset so each case starts again from its first reply.
    void AnswerWith(std::vector<ServedReply> replies)
    {
        std::lock_guard<std::mutex> hold(mutex_);
        replies_ = std::move(replies);
        served_ = 0;
    }
    // Requests pile up over the cases of a test, so callers compare against a count taken before.
    size_t Asked() const { return server_.RequestsTo(kDetailPath).size(); }

    int savedAttempts_ = 0;
    int savedWait_ = 0;
    std::mutex mutex_;
    std::vector<ServedReply> replies_;
    size_t served_ = 0;
    // The login page answers by itself; every other request takes the next
    // reply.
    LoopbackHttpServer server_{[this](const HttpRequestRecord& request) {
        std::lock_guard<std::mutex> hold(mutex_);
        ServedReply reply;
        // rfind with position 0 is a prefix test, so the login page is served under any query, for
        // example after the 302 below.
        if (request.target.rfind("/member/login.jhtml", 0) == 0) {
            reply.body = "<html><body>login</body></html>";
        } else if (!replies_.empty()) {
            // The index is clamped to the last reply. With replies {A, B}, the first ask gets A
            // and every later ask gets B.
            reply = replies_[std::min(served_++, replies_.size() - 1)];
        }
        return reply;
    }};
    // After the server: the program's marketplace while the server serves.
    test_support::ScopedMarketplace marketplace_{server_.MarketplaceAddress().c_str()};
};

// Asking stops as soon as a page holds numbers or says the order is closed. A page with none is
// asked for again until codeDiscoveryAttempts (4) is used up.
TEST_F(CodeDiscoveryTest, AsksUntilTheLookupAnswersButNoMoreThanTheSetNumberOfTimes)
{
    const std::string empty = PageWithNumbers({});
    const struct {
        const char* what;
        std::vector<std::string> pages;
        std::string numbers;
        size_t asked;
    } cases[] = {
        {"numbers at once", {PageWithNumbers({"LP1", "LP2"})}, "LP1;LP2", 1},
        {"numbers at the third ask", {empty, empty, PageWithNumbers({"LP3"})}, "LP3", 3},
        {"a closed order", {platform::GbkFromUtf8("<p>该订单已关闭</p>")}, texts::kOrderClosed, 1},
        {"never any number", {empty}, "", 4},
    };
    for (const auto& c : cases) {
        Answer(c.pages);
        // Taken before the call, because Asked() also counts the requests of earlier cases.
        const size_t before = Asked();
        // Seeded with the opposite value, so the Answered check shows that the call set it.
        ReplyVerdict verdict = ReplyVerdict::Unreachable;
        EXPECT_EQ(LogisticsNumbersForDiscovery("1001", verdict), c.numbers) << c.what;
        EXPECT_EQ(verdict, ReplyVerdict::Answered) << c.what;
        EXPECT_EQ(Asked() - before, c.asked) << c.what;
    }
}

// An attempts value of 0 still makes exactly one request.
TEST_F(CodeDiscoveryTest, AsksOnceEvenWhenTheNumberOfAttemptsIsBelowOne)
{
    Answer({PageWithNumbers({})});
    codeDiscoveryAttempts = 0;
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    EXPECT_EQ(LogisticsNumbersForDiscovery("1001", verdict), "");
    EXPECT_EQ(Asked(), 1u);
}

// Only a page the marketplace really served shows that an order has no
// number: an error status, a reply that ended on the login page or no
// reply at all say why there is no answer instead.
TEST_F(CodeDiscoveryTest, TellsAnAnswerFromAnExpiredSignInAndAnUnreachableMarketplace)
{
    // Two attempts, so each two-reply case is asked exactly twice, once per reply.
    codeDiscoveryAttempts = 2;
    ServedReply errorPage;
    errorPage.status = 500;
    errorPage.body = PageWithNumbers({});
    ServedReply toLogin;
    toLogin.status = 302;
    // The redirect goes to the same loopback server on the login host, whose handler serves the
    // login page.
    toLogin.headers = {{"Location", "http://login.market.localhost:" + std::to_string(server_.Port()) +
                                        "/member/login.jhtml?redirectURL=x"}};
    ServedReply reset;
    // The server drops the connection instead of replying, so no page arrives.
    reset.resetInstead = true;
    ServedReply emptyPage;
    emptyPage.body = PageWithNumbers({});
    const struct {
        const char* what;
        std::vector<ServedReply> replies;
        ReplyVerdict verdict;
    } cases[] = {
        {"a real page without numbers", {emptyPage}, ReplyVerdict::Answered},
        {"an error status", {errorPage}, ReplyVerdict::Unreachable},
        {"the login page", {toLogin}, ReplyVerdict::SignedOut},
        {"a reset connection", {reset}, ReplyVerdict::Unreachable},
        {"the login page, then a real page", {toLogin, emptyPage}, ReplyVerdict::Answered},
        {"an error, then the login page", {errorPage, toLogin}, ReplyVerdict::SignedOut},
    };
    for (const auto& c : cases) {
        AnswerWith(c.replies);
        // Seeded with Answered, so the Unreachable and SignedOut results must come from the call.
        // In both two-reply cases, the verdict is the one of the second reply.
        ReplyVerdict verdict = ReplyVerdict::Answered;
        EXPECT_EQ(LogisticsNumbersForDiscovery("1001", verdict), "") << c.what;
        EXPECT_EQ(verdict, c.verdict) << c.what;
    }
}

TEST_F(CodeDiscoveryTest, AsksForTheOrderNumberOnTheLogisticsDetailPage)
{
    Answer({PageWithNumbers({"LP1"})});
    ReplyVerdict verdict = ReplyVerdict::Unreachable;
    LogisticsNumbersForDiscovery("20240501", verdict);
    const auto requests = server_.RequestsTo(kDetailPath);
    ASSERT_EQ(requests.size(), 1u);
    // The order number goes into the trade_id query parameter of the detail page.
    EXPECT_EQ(requests[0].target, kDetailPath + "?trade_id=20240501");
}

}  // namespace
