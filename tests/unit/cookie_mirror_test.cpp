// The mirror's bookkeeping of the changes told to the browser pane stays
// bounded when the pane never reports some of them back, and still tells an
// echo from a change of the pane's own.
#include <gtest/gtest.h>

#include <string>

#include "../support/cookie_store_sandbox.h"
#include "platform/cookie_jar.h"
#include "platform/cookie_store.h"

namespace {

using platform::Cookie;
using platform::cookie_store::TheStore;

class CookieMirrorBookkeeping : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::FreshCookieStoreFile();
        savedKept_ = platform::cookie_store::echoesAwaitedKept;
        platform::cookie_store::echoesAwaitedKept = kKept;
        // A pane that is told every change and reports none of them back.
        token_ =
            platform::SetCookieChangeListener([](const std::vector<Cookie>&, const std::vector<Cookie>&) {});
    }

    void TearDown() override
    {
        platform::RemoveCookieChangeListener(token_);
        platform::cookie_store::echoesAwaitedKept = savedKept_;
    }

    static std::string StoredValue(const std::string& name)
    {
        for (const Cookie& c : platform::StoredCookies()) {
            if (c.name == name) return c.value;
        }
        return "<none>";
    }

    static constexpr int kKept = 8;
    int savedKept_ = 0;
    int token_ = 0;
};

TEST_F(CookieMirrorBookkeeping, ChangesThePaneNeverReportsBackAreNotKeptWithoutBound)
{
    for (int i = 0; i < 20; ++i) {
        const std::string name = "unechoed" + std::to_string(i);
        ASSERT_TRUE(platform::InternetSetCookie("http://a.mirror.localhost", name, "1"));
        ASSERT_TRUE(platform::InternetSetCookie("http://a.mirror.localhost", name,
                                                "1; expires=Fri, 1-Jan-1999 1:1:1 GMT"));
    }
    // Additions and removals, each at most kKept.
    EXPECT_LE(TheStore().EchoesAwaited(), 2u * kKept);
}

TEST_F(CookieMirrorBookkeeping, TheEchoOfARecentChangeIsStillRecognised)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(
            platform::InternetSetCookie("http://a.mirror.localhost", "flood" + std::to_string(i), "1"));
    ASSERT_TRUE(platform::InternetSetCookie("http://a.mirror.localhost", "recent", "1"));
    ASSERT_TRUE(platform::InternetSetCookie("http://a.mirror.localhost", "recent", "2"));

    // The pane reports the older value it was told: an echo, which must not
    // set the store back.
    Cookie echo;
    echo.domain = "a.mirror.localhost";
    echo.name = "recent";
    echo.value = "1";
    platform::MirrorCookieAdded(echo);
    EXPECT_EQ(StoredValue("recent"), "2");

    // A change of the pane's own still reaches the store.
    echo.value = "3";
    platform::MirrorCookieAdded(echo);
    EXPECT_EQ(StoredValue("recent"), "3");
}

// While a sign-in in the pane may be another seller's, the pane's changes
// wait outside the store: accepted they arrive in order, refused the pane is
// set back to what the store holds.
class HeldPaneChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::FreshCookieStoreFile();
        token_ = platform::SetCookieChangeListener(
            [this](const std::vector<Cookie>& added, const std::vector<Cookie>& removed) {
                for (const Cookie& c : added) toldAdded_.push_back(c.name + "=" + c.value);
                for (const Cookie& c : removed) toldRemoved_.push_back(c.name);
            });
        ASSERT_TRUE(platform::InternetSetCookie("http://a.held.localhost", "_nk_", "first"));
        toldAdded_.clear();
    }
    void TearDown() override
    {
        platform::AcceptBrowserCookieChanges();
        platform::RemoveCookieChangeListener(token_);
    }
    static Cookie PaneCookie(const std::string& name, const std::string& value)
    {
        Cookie c;
        c.domain = "a.held.localhost";
        c.name = name;
        c.value = value;
        return c;
    }
    static std::string StoredValue(const std::string& name)
    {
        for (const Cookie& c : platform::StoredCookies())
            if (c.name == name) return c.value;
        return "<none>";
    }
    // The other seller's sign-in in the pane: its name and a cookie the
    // store has never had.
    void OtherSellerSignsInToThePane()
    {
        platform::HoldBrowserCookieChanges();
        platform::MirrorCookieAdded(PaneCookie("_nk_", "other"));
        platform::MirrorCookieAdded(PaneCookie("cookie2", "otherSession"));
        EXPECT_EQ(StoredValue("_nk_"), "first") << "held back from the store";
        EXPECT_EQ(StoredValue("cookie2"), "<none>");
    }

    int token_ = 0;
    std::vector<std::string> toldAdded_;
    std::vector<std::string> toldRemoved_;
};

TEST_F(HeldPaneChanges, AcceptedChangesReachTheStoreInOrder)
{
    OtherSellerSignsInToThePane();
    platform::MirrorCookieRemoved(PaneCookie("cookie2", "otherSession"));
    platform::AcceptBrowserCookieChanges();
    EXPECT_EQ(StoredValue("_nk_"), "other");
    EXPECT_EQ(StoredValue("cookie2"), "<none>");
    EXPECT_TRUE(toldAdded_.empty()) << "the pane is not told its own changes";

    // The hold has ended: the pane's next change goes straight in.
    platform::MirrorCookieAdded(PaneCookie("cookie2", "later"));
    EXPECT_EQ(StoredValue("cookie2"), "later");
}

TEST_F(HeldPaneChanges, RefusedChangesNeverReachTheStoreAndThePaneIsSetBack)
{
    OtherSellerSignsInToThePane();
    platform::RefuseBrowserCookieChanges();
    EXPECT_EQ(StoredValue("_nk_"), "first");
    EXPECT_EQ(StoredValue("cookie2"), "<none>");
    EXPECT_EQ(toldAdded_, std::vector<std::string>{"_nk_=first"});
    EXPECT_EQ(toldRemoved_, std::vector<std::string>{"cookie2"});
}

}  // namespace
