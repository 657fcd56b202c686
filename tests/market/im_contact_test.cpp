// The IM contact address: visits are recorded with both account names
// decoded, and the stand-in reception window opens when asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo/im_window.h"
#include "demo/url_text.h"
#include "market_fixture.h"

// Last: the X headers define macros (Success, None) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace market_test {
namespace {

// The address as the program builds it: buyer in UTF-8, seller in code page
// 936, both percent-encoded.
std::string ContactAddress(const platform::Text& buyer, const platform::Text& seller)
{
    return EndpointAddress(EndpointRole::ImContact) + market::PercentEncoded(platform::Utf8FromGbk(buyer)) +
           "&site=cntaobao&fromid=cntaobao" + market::PercentEncoded(seller);
}

class ImContactTest : public MarketFixture {};

TEST_F(ImContactTest, VisitsAreRecordedWithBothNames)
{
    StartMarket();
    const platform::Text buyer = platform::GbkFromUtf8("快乐的小猪123");
    HttpReply reply = Get(ContactAddress(buyer, TheMarket().SellerNick()));
    EXPECT_EQ(reply.status, 200);
    auto contacts = TheMarket().ImContacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].buyer, buyer);
    EXPECT_EQ(contacts[0].seller, TheMarket().SellerNick());
}

// Looks for a top-level window of class "StandardFrame" with this title.
bool ReceptionWindowExists(const std::string& titleUtf8)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    bool found = false;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            XClassHint hint{};
            if (!XGetClassHint(display, children[i], &hint)) continue;
            bool classMatches = std::string(hint.res_class ? hint.res_class : "") == "StandardFrame";
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (!classMatches) continue;
            Atom type;
            int format;
            unsigned long items, after;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display, children[i], netName, 0, 1024, False, utf8, &type, &format,
                                   &items, &after, &value) == Success &&
                value != nullptr) {
                found = std::string(reinterpret_cast<char*>(value), items) == titleUtf8;
                XFree(value);
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

TEST_F(ImContactTest, ReceptionWindowOpensWhenAskedFor)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";
    auto options = DefaultOptions();
    options.imWindow = true;
    StartMarket(options);
    const std::string title = market::ReceptionWindowTitle(TheMarket().SellerNick());
    EXPECT_EQ(title, "演示小店 - 接待中心");
    EXPECT_FALSE(ReceptionWindowExists(title));
    Get(ContactAddress(platform::GbkFromUtf8("买家"), TheMarket().SellerNick()));
    EXPECT_TRUE(ReceptionWindowExists(title));
    Server().Stop();
    EXPECT_FALSE(ReceptionWindowExists(title));
}

}  // namespace
}  // namespace market_test
