// The send command "发送物流信息" waiting for the IM client's reception window:
// it returns as soon as the window shows up on the X display, found by the
// program's own search, when the window only appears after the wait began.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "actions/buyer_notification.h"
#include "common/program_values.h"
#include "main_window_sandbox.h"
#include "platform/desktop.h"
#include "platform/text.h"
#include "shell/ui/main_window.h"

// Last: the X headers define macros (Success, None, Bool) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using platform::GbkFromUtf8;
using platform::Text;

// The desktop the program runs with, with every search for another
// program's window recorded together with its answer.
class SearchRecordingDesktop : public platform::Desktop {
public:
    struct Search {
        Text windowClass;
        Text title;
        bool found = false;
    };

    explicit SearchRecordingDesktop(platform::Desktop* desktop) : desktop_(desktop) {}

    void ProcessPendingMessages() override { desktop_->ProcessPendingMessages(); }
    void WaitWhileProcessing(int milliseconds) override { desktop_->WaitWhileProcessing(milliseconds); }
    void PostToUiThread(std::function<void()> task) override { desktop_->PostToUiThread(std::move(task)); }
    bool IsUiThread() const override { return desktop_->IsUiThread(); }
    void SwitchOnVisualStyle(int style) override { desktop_->SwitchOnVisualStyle(style); }
    int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags) override
    {
        return desktop_->ShowMessageBox(text, title, windowsFlags);
    }
    bool ShowInputBox(const Text& title, const Text& prompt, Text& inOut) override
    {
        return desktop_->ShowInputBox(title, prompt, inOut);
    }
    bool SetClipboardText(const Text& gbk) override { return desktop_->SetClipboardText(gbk); }
    Text ClipboardText() override { return desktop_->ClipboardText(); }
    void PlaySoundFile(const Text& path) override { desktop_->PlaySoundFile(path); }
    bool TopLevelWindowExists(const Text& windowClass, const Text& title) override
    {
        const bool found = desktop_->TopLevelWindowExists(windowClass, title);
        std::lock_guard<std::mutex> guard(mutex_);
        searches_.push_back({windowClass, title, found});
        return found;
    }
    void SyncBrowserCookies() override { desktop_->SyncBrowserCookies(); }

    std::vector<Search> Searches() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return searches_;
    }

private:
    platform::Desktop* desktop_;
    mutable std::mutex mutex_;
    std::vector<Search> searches_;
};

// A main window with one order row current and a signed-in seller; the
// program's desktop records its window searches; a display connection of
// the test's own makes the IM client's windows.
class SendCommandWait : public testing::Test {
protected:
    void SetUp() override
    {
        savedLimit_ = imWindowWaitLimitMs;
        ASSERT_TRUE(sandbox_.Enter("send_command_wait"));
        window_ = gui_test::MainWindowSandbox::OpenWindow();
        ASSERT_NE(window_, nullptr);
        const int row = gui_test::AppendOrderRow(
            {"1001", "买家甲", "LP001", "圆通速递 YT1001", "已发货", "2024-05-01 08:00:00", "已揽收"});
        高级表格1->SetVisible(true);
        高级表格1->SetCurrentCell(row, 0);
        sellerNick = GbkFromUtf8("演示小店");

        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr);
        programDesktop_ = platform::InstalledDesktop();
        ASSERT_NE(programDesktop_, nullptr);
        recorder_ = std::make_unique<SearchRecordingDesktop>(programDesktop_);
        platform::InstallDesktop(recorder_.get());
    }

    void TearDown() override
    {
        if (programDesktop_ != nullptr) platform::InstallDesktop(programDesktop_);
        if (display_ != nullptr) {
            for (Window window : windows_) XDestroyWindow(display_, window);
            XSync(display_, False);
            XCloseDisplay(display_);
        }
        sellerNick.clear();
        // The window goes while the send command's copy of the browser pane
        // still exists: the window removes the copy before its profile.
        window_.reset();
        imBrowserPane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        imWindowWaitLimitMs = savedLimit_;
        sandbox_.Leave();
    }

    // A top-level window of class "StandardFrame" with the UTF-8 title
    // `title`, mapped, as the IM client opens its reception window.
    void MakeReceptionWindow(const std::string& title)
    {
        Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 300, 0, 0, 0);
        windows_.push_back(window);
        std::string name = "reception";
        std::string windowClass = "StandardFrame";
        XClassHint hint{name.data(), windowClass.data()};
        XSetClassHint(display_, window, &hint);
        XChangeProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        XMapWindow(display_, window);
        XSync(display_, False);
    }

    gui_test::MainWindowSandbox sandbox_;
    std::unique_ptr<MainWindow> window_;
    Display* display_ = nullptr;
    std::vector<Window> windows_;
    platform::Desktop* programDesktop_ = nullptr;
    std::unique_ptr<SearchRecordingDesktop> recorder_;
    int savedLimit_ = 0;
};

TEST_F(SendCommandWait, ReturnsOnceTheReceptionWindowAppearsDuringTheWait)
{
    // Far longer than the test: only the window can end the wait.
    imWindowWaitLimitMs = 20 * 60 * 1000;
    // A command that never looks, or never sees the window, would keep
    // waiting: this many unanswered searches after the window appeared, or
    // this many turns of the test's driver, end the wait so that the test
    // can report it.
    constexpr size_t kSearchesThatCountAsNeverSeen = 20;
    constexpr int kTurnsThatCountAsNeverLooked = 3000;

    size_t searchesBeforeTheWindow = 0;
    bool windowMade = false;
    bool waitEndedByTheTest = false;
    int turns = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        const size_t searches = recorder_->Searches().size();
        if (!windowMade && searches > 0) {
            // The command has looked at least once: the wait has begun.
            searchesBeforeTheWindow = searches;
            MakeReceptionWindow("演示小店 - 接待中心");
            windowMade = true;
        } else if ((windowMade && searches >= searchesBeforeTheWindow + kSearchesThatCountAsNeverSeen) ||
                   ++turns > kTurnsThatCountAsNeverLooked) {
            waitEndedByTheTest = true;
            imWindowWaitLimitMs = 0;
        }
    });
    driver.start(10);

    SendLogisticsInfoToBuyer();
    driver.stop();

    ASSERT_TRUE(windowMade) << "the command did not look for the reception window while it waited";
    EXPECT_FALSE(waitEndedByTheTest) << "the command did not see the window";
    const std::vector<SearchRecordingDesktop::Search> searches = recorder_->Searches();
    // Every search before the window answered no, the first one after it
    // answered yes, and the command returned there.
    ASSERT_EQ(searches.size(), searchesBeforeTheWindow + 1);
    for (size_t i = 0; i < searches.size(); ++i) {
        SCOPED_TRACE("search " + std::to_string(i + 1));
        EXPECT_EQ(searches[i].windowClass, "StandardFrame");
        EXPECT_EQ(searches[i].title, GbkFromUtf8("演示小店 - 接待中心"));
        EXPECT_EQ(searches[i].found, i == searches.size() - 1);
    }
}

}  // namespace
