#pragma once
// The desktop services for tests without a window system, installed through
// the same interface as the program's Qt desktop. It behaves like a desktop
// nobody sits at: there is no message loop (waits sleep, posted tasks run at
// once, every thread counts as the user-interface thread), boxes give the
// answers queued for them or the answer of a box closed without a button,
// the clipboard keeps its text in memory, and sounds, windows and cookie
// catch-ups are recorded. Everything may be used from any thread.
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/desktop.h"

namespace test_support {

class FakeDesktop : public platform::Desktop {
public:
    struct AskedBox {
        platform::Text text;
        platform::Text title;
        unsigned flags = 0;
    };

    void ProcessPendingMessages() override;
    void WaitWhileProcessing(int milliseconds) override;
    void PostToUiThread(std::function<void()> task) override;
    bool IsUiThread() const override { return true; }
    void SwitchOnVisualStyle(int style) override;
    int ShowMessageBox(const platform::Text& text, const platform::Text& title,
                       unsigned windowsFlags) override;
    bool ShowInputBox(const platform::Text& title, const platform::Text& prompt,
                      platform::Text& inOut) override;
    bool SetClipboardText(const platform::Text& gbk) override;
    platform::Text ClipboardText() override;
    void PlaySoundFile(const platform::Text& path) override;
    bool TopLevelWindowExists(const platform::Text& windowClass, const platform::Text& title) override;
    // Counted, then runs what the test set with OnSyncBrowserCookies (the
    // pane's pending cookie changes reaching the store, say).
    void SyncBrowserCookies() override;

    // The answers of the next message boxes, in order.
    void QueueMessageBoxAnswer(int answer);
    // The text entered into the next input box (OK); without one the box
    // is cancelled.
    void QueueInputBoxText(const platform::Text& text);
    // A top-level window that now exists, or no longer exists.
    void AddWindow(const platform::Text& windowClass, const platform::Text& title);
    void RemoveWindow(const platform::Text& windowClass, const platform::Text& title);
    // What every SyncBrowserCookies does; empty for nothing.
    void OnSyncBrowserCookies(std::function<void()> action);
    // What the next WaitWhileProcessing runs once, as a message handled
    // during the wait (a command the seller starts meanwhile, say).
    void DuringNextWait(std::function<void()> action);

    std::vector<AskedBox> MessageBoxes() const;
    std::vector<platform::Text> SoundsPlayed() const;
    std::vector<int> VisualStyles() const;
    int ProcessCalls() const;
    int BrowserCookieSyncs() const;
    // Forgets everything recorded and queued.
    void Reset();

private:
    mutable std::mutex mutex_;
    std::vector<AskedBox> boxes_;
    std::deque<int> boxAnswers_;
    std::deque<platform::Text> inputTexts_;
    platform::Text clipboard_;
    std::vector<platform::Text> sounds_;
    std::vector<int> styles_;
    std::set<std::pair<platform::Text, platform::Text>> windows_;
    int processCalls_ = 0;
    std::function<void()> syncAction_;
    std::function<void()> nextWaitAction_;
    int cookieSyncs_ = 0;
};

// Installs the one fake desktop (reset) and returns it.
FakeDesktop& InstallFakePlatform();

}  // namespace test_support
