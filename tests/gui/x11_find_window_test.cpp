// Finding another program's window on the X display by class and title.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/x11_find_window.h"
#include "tests/support/missing_thing.h"

// Last: the X headers define macros (Success, None) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Window titles on X are UTF-8, so these stay in the UTF-8 of this source.
const std::string kClass = "StandardFrame";
// kOtherTitle only adds a suffix to this title, so the tests can show that a title which merely
// begins the same does not match.
const std::string kTitle = "演示小店 - 接待中心";
const std::string kOtherTitle = "演示小店 - 接待中心 2";
// Only used as a WM_NAME written in compound text; it has no Latin letters, so it has no other
// letter case to try.
const std::string kCompoundTextTitle = "小店 - 接待中心";
const std::string kNestedTitle = "嵌套小店 - 接待中心";
const std::string kVanishingTitle = "临时小店 - 接待中心";

// A display connection of the test's own that owns the windows it creates;
// closing it destroys them.
class X11FindWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        // Without a DISPLAY there is no X server to test against, so the test is skipped rather
        // than failed.
        if (name == nullptr || *name == '\0') SKIP_FOR_MISSING() << "no X display";
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) SKIP_FOR_MISSING() << "the X display cannot be opened";
    }
    // The windows go before the next test looks, not whenever the server
    // notices the closed connection.
    void TearDown() override
    {
        // SetUp may have skipped before opening the display, and then there is nothing to destroy.
        if (display_ == nullptr) return;
        // Only windows made directly under the root are recorded; destroying them destroys their
        // subwindows as well.
        for (Window window : topLevel_) XDestroyWindow(display_, window);
        XSync(display_, False);
        XCloseDisplay(display_);
    }

    // A bare 400x300 top-level with neither class hint nor title, used as a frame around the
    // window being looked for.
    Window NewTopLevel()
    {
        Window window = XCreateSimpleWindow(display_, Root(), 0, 0, 400, 300, 0, 0, 0);
        topLevel_.push_back(window);
        return window;
    }

    // The instance name is always "reception", which IgnoresAWindowWithAnotherTitleOrClass asks
    // for as a class and expects no match. Only windows under the root go into topLevel_; nested
    // ones go when their top-level is destroyed.
    Window NewWindow(Window parent, const std::string& windowClass)
    {
        Window window = XCreateSimpleWindow(display_, parent, 10, 10, 200, 100, 1, 0, 0xFFFFFF);
        if (parent == Root()) topLevel_.push_back(window);
        // XClassHint takes non-const char pointers, so the instance name lives in a writable local
        // string for the call.
        std::string name = "reception";
        XClassHint hint{name.data(), const_cast<char*>(windowClass.c_str())};
        XSetClassHint(display_, window, &hint);
        return window;
    }

    // The title is stored as 8-bit UTF8_STRING with its length given, so no terminating null goes
    // into the property.
    void SetNetWmName(Window window, const std::string& utf8Title)
    {
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8Title.data()),
                        static_cast<int>(utf8Title.size()));
    }

    void Show(Window window)
    {
        // XSync waits until the server has handled the map, so the window is there before the
        // search looks.
        XMapWindow(display_, window);
        XSync(display_, False);
    }

    Window Root() const { return DefaultRootWindow(display_); }

    Display* display_ = nullptr;
    std::vector<Window> topLevel_;
};

TEST_F(X11FindWindow, FindsAWindowByClassAndUtf8Title)
{
    Window window = NewWindow(Root(), kClass);
    SetNetWmName(window, kTitle);
    Show(window);
    EXPECT_TRUE(platform::qt::X11TopLevelWindowExists(kClass, kTitle));
}

TEST_F(X11FindWindow, IgnoresAWindowWithAnotherTitleOrClass)
{
    // A window of another class but the asked title, then one of the asked class whose title only
    // extends the asked one: neither pair matches.
    Window other = NewWindow(Root(), "OtherFrame");
    SetNetWmName(other, kTitle);
    Show(other);
    Window window = NewWindow(Root(), kClass);
    SetNetWmName(window, kOtherTitle);
    Show(window);
    EXPECT_FALSE(platform::qt::X11TopLevelWindowExists(kClass, kTitle));
    EXPECT_FALSE(platform::qt::X11TopLevelWindowExists("StandardFram", kOtherTitle));
    // The WM_CLASS instance name is not taken as the class.
    EXPECT_FALSE(platform::qt::X11TopLevelWindowExists("reception", kTitle));
    // The title does match on the other window, so the misses above come from the class alone.
    EXPECT_TRUE(platform::qt::X11TopLevelWindowExists("OtherFrame", kTitle));
}

TEST_F(X11FindWindow, ComparesClassAndWholeTitleWithoutRegardToLetterCase)
{
    const struct {
        const char* what;
        std::string windowClass;
        std::string windowTitle;
        std::string askedClass;
        std::string askedTitle;
        bool found;
    } cases[] = {
        {"ascii letters of the title", kClass, "shopa - 接待中心", kClass, "ShopA - 接待中心", true},
        {"ascii letters of the class", "standardframe", kTitle, kClass, kTitle, true},
        {"accented latin letters", kClass, "café über - 接待中心", kClass, "CAFÉ ÜBER - 接待中心", true},
        {"full-width letters", kClass, "ｓｈｏｐａ - 接待中心", kClass, "ＳｈｏｐＡ - 接待中心", true},
        {"another chinese character", kClass, "演示小店 - 接待中心", kClass, "演示小铺 - 接待中心", false},
        {"a title that only begins the same", kClass, "shopa - 接待中心", kClass, "ShopA - 接待中心 2",
         false},
        {"a class that only begins the same", "StandardFrame2", kTitle, kClass, kTitle, false},
        {"bytes that are no utf-8, the same", kClass, "shop\xFF\xC3 - x", kClass, "SHOP\xFF\xC3 - X", true},
        {"bytes that are no utf-8, others", kClass, "shop\xFF - x", kClass, "shop\xFE - x", false},
        {"a broken sequence against a character", kClass, "shop\xC3 - x", kClass, "shop\xC3\xA9 - x", false},
    };
    // Each case gets a fresh window that is destroyed before the next case, so cases cannot match
    // each other's windows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Window window = NewWindow(Root(), c.windowClass);
        SetNetWmName(window, c.windowTitle);
        Show(window);
        EXPECT_EQ(platform::qt::X11TopLevelWindowExists(c.askedClass, c.askedTitle), c.found);
        XDestroyWindow(display_, window);
        // This window was the last one pushed, so popping it keeps TearDown from destroying it a
        // second time.
        topLevel_.pop_back();
        XSync(display_, False);
    }
}

TEST_F(X11FindWindow, ReadsTheTitleFromWmNameWhenNetWmNameIsMissing)
{
    // WM_NAME alone (no _NET_WM_NAME), in the encodings older clients write it in.
    struct Case {
        const char* what;
        std::string title;
        XICCEncodingStyle style;
        std::string otherCase;  // the title in other letter cases
    };
    const Case cases[] = {
        {"compound text", kCompoundTextTitle, XCompoundTextStyle, kCompoundTextTitle},
        {"latin-1 string", "Shop - Reception", XStringStyle, "SHOP - reception"},
        {"utf-8 string", "Shop - 接待中心", XUTF8StringStyle, "sHOP - 接待中心"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window window = NewWindow(Root(), kClass);
        char* list[] = {const_cast<char*>(c.title.c_str())};
        XTextProperty property{};
        // Success means every character converted; a positive count of characters that could not
        // be converted fails the assertion.
        ASSERT_EQ(Xutf8TextListToTextProperty(display_, list, 1, c.style, &property), Success);
        XSetWMName(display_, window, &property);
        XFree(property.value);
        Show(window);
        EXPECT_TRUE(platform::qt::X11TopLevelWindowExists(kClass, c.title));
        EXPECT_TRUE(platform::qt::X11TopLevelWindowExists(kClass, c.otherCase));
        EXPECT_FALSE(platform::qt::X11TopLevelWindowExists(kClass, c.title + "x"));
    }
}

TEST_F(X11FindWindow, FindsAWindowNestedInAFrameLikeAWindowManagersOne)
{
    Window frame = NewTopLevel();
    // A plain window between the top-level and the target, as a window manager's reparenting
    // leaves it, puts the target two levels down.
    Window inner = XCreateSimpleWindow(display_, frame, 0, 0, 400, 300, 0, 0, 0);
    Window window = NewWindow(inner, kClass);
    SetNetWmName(window, kNestedTitle);
    // Show maps only its argument, so the inner window is mapped here; the target is viewable only
    // once all its ancestors are mapped.
    XMapWindow(display_, inner);
    Show(frame);
    Show(window);
    EXPECT_TRUE(platform::qt::X11TopLevelWindowExists(kClass, kNestedTitle));
}

TEST_F(X11FindWindow, FindsNothingOnceTheWindowIsGone)
{
    Window window = NewWindow(Root(), kClass);
    SetNetWmName(window, kVanishingTitle);
    Show(window);
    ASSERT_TRUE(platform::qt::X11TopLevelWindowExists(kClass, kVanishingTitle));
    // topLevel_ is emptied after the destroy so that TearDown does not destroy this id again.
    XUnmapWindow(display_, window);
    XDestroyWindow(display_, window);
    topLevel_.clear();
    XSync(display_, False);
    EXPECT_FALSE(platform::qt::X11TopLevelWindowExists(kClass, kVanishingTitle));
}

TEST_F(X11FindWindow, SurvivesWindowsThatVanishDuringTheWalk)
{
    // Another client keeps creating and destroying windows, so that some of
    // them go away between being listed and being asked for their class or
    // title; the errors this raises must not end this process.
    const pid_t churner = fork();
    ASSERT_GE(churner, 0);
    if (churner == 0) {
        alarm(10);  // a child that got stuck ends all the same
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) _exit(1);
        // The child churns for 1.5 s, longer than the parent's 1 s of searching, so windows come
        // and go during every walk.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < until) {
            // Twenty windows are mapped and flushed together, then destroyed together, so each
            // batch exists only briefly.
            Window windows[20];
            for (Window& window : windows) {
                window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
                XMapWindow(display, window);
            }
            XFlush(display);
            for (Window window : windows) XDestroyWindow(display, window);
            XFlush(display);
        }
        XCloseDisplay(display);
        _exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < until) {
        // The churned windows carry no class or title, so every walk must find nothing and still
        // return.
        EXPECT_FALSE(platform::qt::X11TopLevelWindowExists(kClass, kVanishingTitle));
    }
    // The child stops by itself; should it not, it is ended after a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Polls every 20 ms without blocking; the 15 s deadline lies past the child's own 10 s alarm.
    while (waitpid(churner, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(churner, SIGKILL);
            // Reaps the killed child so it does not linger as a zombie.
            waitpid(churner, nullptr, 0);
            break;
        }
        usleep(20000);
    }
}

}  // namespace
