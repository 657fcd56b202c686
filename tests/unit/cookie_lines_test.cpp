// The cookie-file lines the cookie store loads at start and writes after
// every change.
#include <gtest/gtest.h>

#include <climits>

#include "platform/cookie_lines.h"

using platform::Cookie;
using platform::cookie_lines::NetscapeLine;
using platform::cookie_lines::ParseNetscapeLine;

TEST(CookieFileLines, ADomainWithSeveralLeadingDotsIsReadWithoutAny)
{
    Cookie c;
    ASSERT_TRUE(ParseNetscapeLine("..Market.localhost\tTRUE\t/\tFALSE\t2000000000\t_nk_\tx", c));
    EXPECT_EQ(c.domain, "market.localhost");
    EXPECT_FALSE(c.hostOnly);
    EXPECT_EQ(NetscapeLine(c, c.expires), ".market.localhost\tTRUE\t/\tFALSE\t2000000000\t_nk_\tx");
}

TEST(CookieFileLines, ADomainOfDotsAloneIsNoCookie)
{
    Cookie c;
    EXPECT_FALSE(ParseNetscapeLine("...\tTRUE\t/\tFALSE\t2000000000\t_nk_\tx", c));
}

TEST(SetCookieLines, AMaxAgeBeyondTheClocksRangeLastsAsLongAsItCan)
{
    platform::cookie_lines::CookieLine out;
    const auto address = platform::cookie_lines::SplitAddress("http://trade.market.localhost/x");
    ASSERT_TRUE(platform::cookie_lines::ParseCookieLine("_nk_=x; Max-Age=99999999999999999999999", address,
                                                        1765000000, out));
    EXPECT_FALSE(out.expired);
    EXPECT_EQ(out.cookie.expires, LLONG_MAX);
}

TEST(CookieFileLines, ACookieWhoseLineWouldReadAsACommentDoesNotFitInALine)
{
    Cookie c;
    ASSERT_TRUE(ParseNetscapeLine(".#x\tFALSE\t/\tFALSE\t2000000000\t_nk_\tx", c));
    EXPECT_EQ(c.domain, "#x");
    EXPECT_FALSE(platform::cookie_lines::FitsInLine(c));
}
