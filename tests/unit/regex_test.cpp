// Pattern searches: all non-overlapping matches left to right, "." across
// line breaks, lazy groups, and bounded work on hostile replies.
#include <gtest/gtest.h>

#include "platform/regex.h"

using platform::AllMatches;
using platform::FirstMatches;

namespace {

const platform::Text kEventPattern = "\"action\":\"(.*?)\".*?\"time\":\"(.*?)\".*?\"desc\":\"(.*?)\"";

TEST(Regex, CollectsAllMatchesLeftToRightAcrossLineBreaks)
{
    const platform::Text reply =
        "jsonp43({\"action\":\"CONSIGN\",\n\"time\":\"2026-01-01 10:00:00\",\"desc\":\"a\"},"
        "{\"action\":\"SIGNED\",\"time\":\"2026-01-02 10:00:00\",\r\n\"desc\":\"b\"})";
    auto matches = AllMatches(kEventPattern, reply);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0][1], "CONSIGN");
    EXPECT_EQ(matches[0][3], "a");
    EXPECT_EQ(matches[1][1], "SIGNED");
    EXPECT_EQ(matches[1][2], "2026-01-02 10:00:00");
}

TEST(Regex, FirstMatchesStopsAfterAsManyAsAskedFor)
{
    platform::Text reply;
    for (int i = 0; i < 5; ++i)
        reply += "\"action\":\"" + std::to_string(i) + "\",\"time\":\"t\",\"desc\":\"d\"";
    EXPECT_EQ(FirstMatches(kEventPattern, reply, 0).size(), 0u);
    const auto two = FirstMatches(kEventPattern, reply, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1][1], "1");
    EXPECT_EQ(FirstMatches(kEventPattern, reply, 9), AllMatches(kEventPattern, reply));
}

TEST(Regex, EscapedBraceAndGroupsAsTheProgramWritesThem)
{
    auto paging = AllMatches("currentPage.*?\":(.*?),.*?totalPage\":(.*?)\\}",
                             "{\"page\":{\"currentPage\":1,\"pageSize\":15,\"totalPage\":3}}");
    ASSERT_EQ(paging.size(), 1u);
    EXPECT_EQ(paging[0][1], "1");
    EXPECT_EQ(paging[0][2], "3");
}

TEST(Regex, NoMatchAndBadPatternGiveNothing)
{
    EXPECT_TRUE(AllMatches(kEventPattern, "").empty());
    EXPECT_TRUE(AllMatches(kEventPattern, "\"action\":\"x\"").empty());
    EXPECT_TRUE(AllMatches("(unclosed", "unclosed").empty());
}

TEST(Regex, HostileReplyEndsWithoutMatchAndWithoutThrowing)
{
    platform::Text hostile;
    while (hostile.size() < 1000000) hostile += "\"action\":\"A\",\"time\":\"t\",";
    EXPECT_TRUE(AllMatches(kEventPattern, hostile).empty());
    // A general pattern (not only literal pieces) is still searched safely.
    EXPECT_NO_THROW(AllMatches("(a|b)*c\\d", hostile));
}

}  // namespace
