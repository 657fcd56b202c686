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
        testing_support::FreshCookieStoreFile();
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

}  // namespace
