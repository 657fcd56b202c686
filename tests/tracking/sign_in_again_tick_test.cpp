// Signing in again while refresh ticks go on, against the demo marketplace
// in this process: the browser pane's cookie changes reach the requests
// only through the check of the new sign-in, and only when it is the same
// seller's; a tick that met the login page before the seller signed in
// again does not undo the sign-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/program_values.h"
#include "demo/faults.h"
#include "demo/sessions.h"
#include "platform/cookie_jar.h"
#include "signin/sign_in_again.h"
#include "signin/signin_texts.h"
#include "tracking/market_reach.h"
#include "tracking/order_passes.h"
#include "tracking/refresh.h"
#include "tracking/tick_report.h"
#include "tracking/tracking_texts.h"
#include "tracking_fixture.h"

namespace tracking_test {
namespace {

class SignInAgainTickTest : public TrackingFixture {
protected:
    void SetUp() override
    {
        TrackingFixture::SetUp();
        std::vector<market::Order> orders;
        for (int i = 0; i < 20; ++i) orders.push_back(ShippedOrder(std::to_string(5100 + i), "b", {{}}));
        market::MarketOptions options = DefaultOptions();
        options.secondSeller = "otherShop";
        StartWithOrders(orders, options);
        OpenSellerDatabase();
        sellerNick = TheMarket().SellerNick();
        signInPaneOpened = false;
    }
    void TearDown() override
    {
        signInPaneOpened = false;
        TrackingFixture::TearDown();
    }

    // The start of work meets the login page on page 2 of the shipped list
    // only: the sign-in counts as expired though the session is good.
    void StartOfWorkSignedOutOnPageTwo()
    {
        Server().Faults().Set("trade@SEND-2", market::FaultRule{1.0, {market::FaultKind::SignedOut}, 0});
        BeginTickReport();
        WatchAwaitingOrders();
        HarvestShippedOrders();
        EndTickReport();
        WaitForLookupsToSettle();
        ASSERT_TRUE(SignInExpired());
        ASSERT_TRUE(platform::BrowserCookieChangesHeld());
    }

    // A sign-in in the pane: the new session's cookies arrive as the pane's
    // own changes.
    static void PaneGains(const market::SessionCookies& session)
    {
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"cookie2", session.session}, {"_tb_token_", session.token}, {"_nk_", session.nick}}) {
            platform::Cookie cookie;
            cookie.domain = "market.localhost";
            cookie.hostOnly = false;
            cookie.name = name;
            cookie.value = value;
            platform::MirrorCookieAdded(cookie);
        }
    }

    // The member home page of a seller, as the pane's document gives it.
    static platform::Text MemberHomeOf(const platform::Text& nick)
    {
        return platform::GbkFromUtf8(
                   "<div><a><span>编辑资料</span></a><img src=\"//avatar.example/a.png\">"
                   "<input type=\"hidden\" name=\"nick\" value=\"") +
               nick + "\"><input type=\"hidden\" name=\"userId\" value=\"7\"></div>";
    }

    static platform::Text StoredValue(const std::string& name)
    {
        for (const platform::Cookie& cookie : platform::StoredCookies())
            if (cookie.name == name) return cookie.value;
        return platform::Text();
    }

    // Requests of the marketplace's log that carried this cookie value.
    int RequestsCarrying(const std::string& value)
    {
        int count = 0;
        for (const std::string& line : Server().Log().Lines())
            if (line.find(value) != std::string::npos) ++count;
        return count;
    }

    int ExpiryBalloons() const
    {
        int count = 0;
        for (const auto& balloon : tray_.Balloons())
            if (balloon.text == texts::kSignInExpired) ++count;
        return count;
    }
    platform::Text Reach() const { return statusBar_.PartText(platform::kMarketReachPart); }
};

TEST_F(SignInAgainTickTest, AnotherSellersSignInNeverReachesTheRequestsWhenAFreshTickEndsTheExpiry)
{
    ASSERT_NO_FATAL_FAILURE(StartOfWorkSignedOutOnPageTwo());
    const platform::Text firstSession = StoredValue("cookie2");
    ASSERT_FALSE(firstSession.empty());

    // The seller opens the pane and signs in with the shop's other account.
    signInPaneOpened = true;
    const market::SessionCookies other = TheMarket().SignIn(market::Account::Second);
    PaneGains(other);

    Server().Faults().Clear();
    OnRefreshTimer();
    WaitForLookupsToSettle();
    EXPECT_FALSE(SignInExpired());
    EXPECT_FALSE(statusBar_.PartTextIsRed(platform::kMarketReachPart)) << Reach();
    EXPECT_EQ(StoredValue("cookie2"), firstSession) << "the fresh tick accepted nothing";
    EXPECT_TRUE(platform::BrowserCookieChangesHeld()) << "the pane's sign-in is still to be checked";

    // The other account's member home page loads: refused.
    ASSERT_TRUE(SignInAgainPending());
    CheckSignedInAgain([] { return MemberHomeOf("otherShop"); });
    ASSERT_EQ(desktop_->MessageBoxes().size(), 1u);
    EXPECT_FALSE(platform::BrowserCookieChangesHeld());
    EXPECT_FALSE(signInPaneOpened);
    EXPECT_EQ(StoredValue("cookie2"), firstSession) << "the seller's good session stays";

    OnRefreshTimer();
    WaitForLookupsToSettle();
    EXPECT_FALSE(statusBar_.PartTextIsRed(platform::kMarketReachPart)) << Reach();
    EXPECT_EQ(RequestsCarrying("_nk_=" + other.nick), 0);
    EXPECT_EQ(RequestsCarrying(other.session), 0);
    EXPECT_EQ(ExpiryBalloons(), 1);
}

TEST_F(SignInAgainTickTest, AFreshTickWithoutThePaneOpenRefusesWhatThePaneHeld)
{
    ASSERT_NO_FATAL_FAILURE(StartOfWorkSignedOutOnPageTwo());
    const platform::Text firstSession = StoredValue("cookie2");
    PaneGains(TheMarket().SignIn(market::Account::Second));

    Server().Faults().Clear();
    OnRefreshTimer();
    WaitForLookupsToSettle();
    EXPECT_FALSE(SignInExpired());
    EXPECT_FALSE(platform::BrowserCookieChangesHeld());
    EXPECT_FALSE(SignInAgainPending());
    EXPECT_EQ(StoredValue("cookie2"), firstSession);
}

// The seller signs in again between the tick's watch and its end, while
// that tick's list still meets the login page: the sign-in is accepted
// once, the tick is not judged, and the tick it asks for uses the new
// session.
TEST_F(SignInAgainTickTest, ASignInAcceptedDuringATickIsNotUndoneByThatTick)
{
    ASSERT_NO_FATAL_FAILURE(StartOfWorkSignedOutOnPageTwo());
    TheMarket().SignOut();
    Server().Faults().Clear();
    signInPaneOpened = true;
    const market::SessionCookies again = TheMarket().SignIn(market::Account::First);
    PaneGains(again);
    const int redBefore = statusBar_.TimesMadeRed(platform::kMarketReachPart);

    BeginTickReport();
    WatchAwaitingOrders();
    CheckSignedInAgain([] { return MemberHomeOf(sellerNick); });
    EXPECT_FALSE(platform::BrowserCookieChangesHeld()) << "accepted";
    EXPECT_EQ(StoredValue("cookie2"), again.session);
    EXPECT_EQ(statusBar_.PartText(platform::kMessagePart), texts::kSignedInAgain);
    // The tick's list was asked for with the old session before the accept.
    Server().Faults().Set("trade", market::FaultRule{1.0, {market::FaultKind::SignedOut}, 0});
    HarvestShippedOrders();
    EndTickReport();
    WaitForLookupsToSettle();

    EXPECT_EQ(ExpiryBalloons(), 1);
    EXPECT_FALSE(SignInExpired());
    EXPECT_FALSE(platform::BrowserCookieChangesHeld());
    EXPECT_EQ(Reach(), texts::kRefreshing);
    EXPECT_EQ(statusBar_.TimesMadeRed(platform::kMarketReachPart), redBefore);
    EXPECT_EQ(timer_.Interval(), 1) << "the accept asked for a tick at once";

    Server().Faults().Clear();
    const size_t before = Server().Log().Lines().size();
    OnRefreshTimer();
    WaitFor([this] { return Reach() != texts::kRefreshing; });
    WaitForLookupsToSettle();
    EXPECT_EQ(platform::Left(Reach(), static_cast<int>(texts::kLastRefreshPrefix.size())),
              texts::kLastRefreshPrefix)
        << Reach();
    EXPECT_EQ(statusBar_.TimesMadeRed(platform::kMarketReachPart), redBefore);
    EXPECT_EQ(ExpiryBalloons(), 1);
    const std::vector<std::string> lines = Server().Log().Lines();
    bool usedTheNewSession = false;
    for (size_t i = before; i < lines.size(); ++i)
        if (lines[i].find(again.session) != std::string::npos) usedTheNewSession = true;
    EXPECT_TRUE(usedTheNewSession);
}

// Reading the page handles window messages, and a second download-complete
// among them must not check the same sign-in again (one box, one refusal).
TEST_F(SignInAgainTickTest, AnotherSellerIsRefusedOnceWhenThePageLoadsAgainWhileItIsRead)
{
    ASSERT_NO_FATAL_FAILURE(StartOfWorkSignedOutOnPageTwo());
    signInPaneOpened = true;
    PaneGains(TheMarket().SignIn(market::Account::Second));
    int reads = 0;
    CheckSignedInAgain([&reads] {
        ++reads;
        CheckSignedInAgain([&reads] {
            ++reads;
            return MemberHomeOf("otherShop");
        });
        return MemberHomeOf("otherShop");
    });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(desktop_->MessageBoxes().size(), 1u);
    EXPECT_TRUE(SignInExpired());
    EXPECT_TRUE(platform::BrowserCookieChangesHeld()) << "the next sign-in is held back again";
    EXPECT_TRUE(StoredValue("cookie2").empty()) << "the expired session's cookies are cleared";
}

// A click on a balloon (or the notification in its place) leads to what
// the balloon was about, decided when the seller clicks.
TEST_F(SignInAgainTickTest, ABalloonsClickLeadsToWhatItWasAbout)
{
    ASSERT_NO_FATAL_FAILURE(StartOfWorkSignedOutOnPageTwo());
    const platform::RowId updated = Grid().IdOfRow(3);
    const platform::RowId deleted = Grid().IdOfRow(5);
    Grid().DeleteRow(5);
    struct Case {
        const char* what;
        platform::BalloonSubject subject;
        int currentRow;  // afterwards, from row 1
    } cases[] = {
        {"an update while the sign-in is expired shows its row",
         {platform::BalloonTopic::RowUpdate, updated},
         3},
        {"an update of a row deleted since moves nothing", {platform::BalloonTopic::RowUpdate, deleted}, 1},
        {"the hide-to-tray notice moves nothing", {platform::BalloonTopic::Notice}, 1},
        {"the expiry moves nothing", {platform::BalloonTopic::SignInExpiry}, 1},
    };
    for (const Case& c : cases) {
        Grid().SetCurrentCell(1, 1);
        OnBalloonClicked(c.subject);
        EXPECT_EQ(Grid().CurrentRow(), c.currentRow) << c.what;
    }
}

}  // namespace
}  // namespace tracking_test
