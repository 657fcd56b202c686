// The IM contact address: visits are recorded with both account names
// decoded, and the stand-in reception window opens when asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demo/im_window.h"
#include "demo/url_text.h"
#include "tests/support/market_fixture.h"
#include "tests/support/missing_thing.h"

// Last: the X headers define macros (Success, None) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace market_test {
using namespace test_support;
namespace {

// The address as the program builds it: buyer in UTF-8, seller in code page
// 936, both percent-encoded.
std::string ContactAddress(const platform::Text& buyer, const platform::Text& seller)
{
    return EndpointAddress(EndpointRole::ImContact) + market::PercentEncoded(platform::Utf8FromGbk(buyer)) +
           "&site=cntaobao&fromid=cntaobao" + market::PercentEncoded(seller);
}

class ImContactTest : public MarketFixture {
protected:
    static bool HaveDisplay()
    {
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0';
    }
    // The market with its stand-in reception window (on the X display).
    void StartMarketWithReceptionWindow()
    {
        auto options = DefaultOptions();
        options.imWindow = true;
        StartMarket(options);
    }
};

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

// The top-level window of class "StandardFrame" with this title; 0 when
// there is none.
Window FindReceptionWindow(const std::string& titleUtf8)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    Window found = 0;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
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
                if (std::string(reinterpret_cast<char*>(value), items) == titleUtf8) found = children[i];
                XFree(value);
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

bool ReceptionWindowExists(const std::string& titleUtf8)
{
    return FindReceptionWindow(titleUtf8) != 0;
}

// Whether the window takes part in the window manager's close protocol
// (WM_DELETE_WINDOW among its WM_PROTOCOLS): a window manager closes any
// other window by cutting its program's connection to the X server.
bool TakesCloseRequests(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    Atom* protocols = nullptr;
    int count = 0;
    bool found = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        for (int i = 0; i < count; ++i) found = found || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    XCloseDisplay(display);
    return found;
}

// What a window manager sends when the window's close box is clicked.
void SendCloseRequest(Window window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

TEST_F(ImContactTest, ReceptionWindowOpensWhenAskedFor)
{
    if (!HaveDisplay()) SKIP_FOR_MISSING() << "no X display";
    StartMarketWithReceptionWindow();
    const std::string title = market::ReceptionWindowTitle(TheMarket().SellerNick());
    EXPECT_EQ(title, "演示小店 - 接待中心");
    EXPECT_FALSE(ReceptionWindowExists(title));
    Get(ContactAddress(platform::GbkFromUtf8("买家"), TheMarket().SellerNick()));
    EXPECT_TRUE(ReceptionWindowExists(title));
    Server().Stop();
    EXPECT_FALSE(ReceptionWindowExists(title));
}

TEST_F(ImContactTest, TheCloseBoxClosesTheReceptionWindowAndTheMarketplaceGoesOn)
{
    if (!HaveDisplay()) SKIP_FOR_MISSING() << "no X display";
    StartMarketWithReceptionWindow();
    const std::string title = market::ReceptionWindowTitle(TheMarket().SellerNick());
    const std::string contact = ContactAddress(platform::GbkFromUtf8("买家"), TheMarket().SellerNick());
    Get(contact);
    const Window window = FindReceptionWindow(title);
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(TakesCloseRequests(window));

    SendCloseRequest(window);
    bool closed = false;
    for (int i = 0; i < 100 && !closed; ++i) {
        closed = !ReceptionWindowExists(title);
        if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(closed);
    // The marketplace answers, and the next contact opens the window again.
    EXPECT_EQ(Get(contact).status, 200);
    EXPECT_TRUE(ReceptionWindowExists(title));
    EXPECT_EQ(TheMarket().ImContacts().size(), 2u);
}

}  // namespace
}  // namespace market_test
