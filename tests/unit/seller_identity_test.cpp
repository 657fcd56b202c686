// Reading the seller's identity from the member home page and the avatar
// address from the seller-centre reply.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "signin/seller_identity.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;

// One identity block as the member home page writes it.
Text IdentityBlock(const char* avatar, const char* nick, const char* userId)
{
    return GbkFromUtf8(std::string("<a class=\"edit\"><span>编辑资料</span></a>\n<img src=\"//") + avatar +
                       "\">\n<form><input type=\"hidden\" name=\"nick\" value=\"" + nick +
                       "\"><input type=\"hidden\" name=\"userId\" value=\"" + userId + "\"></form>\n");
}

TEST(SellerIdentity, AccountNameIsTheFirstFieldAfterTheFirstAvatar)
{
    struct Case {
        const char* name;
        Text html;
        bool matches;
        Text nick;
    };
    const Case cases[] = {
        {"two identity blocks: the first one counts",
         "<html>" + IdentityBlock("img.example/a.png", "第一店", "1") +
             IdentityBlock("img.example/b.png", "second", "2") + "</html>",
         true, GbkFromUtf8("第一店")},
        {"empty account name", IdentityBlock("img.example/a.png", "", "22"), true, Text()},
        {"no avatar after the edit link",
         GbkFromUtf8("<span>编辑资料</span><input value=\"x\"><input value=\"y\">"), false, Text()},
        {"no edit link", "<img src=\"//a.png\"><input value=\"x\"><input value=\"y\">", false, Text()},
        {"empty page", Text(), false, Text()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text nick = "before";
        EXPECT_EQ(ReadSellerNick(c.html, nick), c.matches);
        EXPECT_EQ(nick, c.matches ? c.nick : Text("before"));
    }
}

TEST(SellerIdentity, AvatarAddressIsTakenUnchanged)
{
    Text address;
    const Text reply =
        "seller_layout({\"user\":{\"nick\":\"x\",\"sellerType\":\"C\",\"avatar\":\"//img.example/"
        "a%20b.png?x=1\"},"
        "\"other\":{\"sellerType\":\"B\",\"avatar\":\"second\"}})";
    ASSERT_TRUE(ReadAvatarAddress(reply, address));
    EXPECT_EQ(address, "//img.example/a%20b.png?x=1");

    // An avatar before the seller type, or none at all, is no avatar entry.
    EXPECT_FALSE(ReadAvatarAddress("{\"avatar\":\"a.png\",\"sellerType\":\"C\"}", address));
    EXPECT_FALSE(ReadAvatarAddress("<html>500 Internal Server Error</html>", address));
    EXPECT_FALSE(ReadAvatarAddress(Text(), address));
}

}  // namespace
