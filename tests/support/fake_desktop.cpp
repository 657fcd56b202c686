/*
 * Stands in for the program's desktop services in tests. Calls that would show something or touch
 * the system are recorded under one mutex. Boxes and input boxes answer from queues the test
 * fills, and hooks set by the test run during waits and cookie syncs. InstallFakePlatform gives
 * the platform layer a single static instance, reset on each install, and tests read back what was
 * recorded through the getters.
 */
#include "fake_desktop.h"

#include <chrono>
#include <thread>

#include "platform/dialogs.h"

namespace test_support {

void FakeDesktop::ProcessPendingMessages()
{
    std::lock_guard<std::mutex> guard(mutex_);
    ++processCalls_;
}

void FakeDesktop::WaitWhileProcessing(int milliseconds)
{
    // Counts as one message pump, then runs the action set by DuringNextWait, then sleeps; a wait
    // of zero or less does not sleep.
    ProcessPendingMessages();
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Swapping empties the slot, so the action runs on this wait only; it runs after the lock
        // is released, so it may call back into this fake without deadlocking on the non-recursive
        // mutex.
        action.swap(nextWaitAction_);
    }
    if (action) action();
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FakeDesktop::DuringNextWait(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(mutex_);
    nextWaitAction_ = std::move(action);
}

void FakeDesktop::PostToUiThread(std::function<void()> task)
{
    // Runs the task at once on the calling thread; an empty task is ignored, and any exception it
    // throws is swallowed, so a failing task never unwinds into the poster.
    if (!task) return;
    try {
        task();
    } catch (...) {
    }
}

void FakeDesktop::SwitchOnVisualStyle(int style)
{
    std::lock_guard<std::mutex> guard(mutex_);
    styles_.push_back(style);
}

int FakeDesktop::ShowMessageBox(const platform::Text& text, const platform::Text& title,
                                unsigned windowsFlags)
{
    std::lock_guard<std::mutex> guard(mutex_);
    boxes_.push_back({text, title, windowsFlags});
    // Queued answers win, oldest first, even when the value is not one of the box's buttons.
    if (!boxAnswers_.empty()) {
        const int answer = boxAnswers_.front();
        boxAnswers_.pop_front();
        return answer;
    }
    // Without a queued answer, the button set in the low four bits picks the reply of a box closed
    // without a button: Cancel where there is one, No for yes/no, OK otherwise.
    switch (windowsFlags & 0x0F) {
    case platform::kMbOkCancel:
    case platform::kMbYesNoCancel: return platform::kIdCancel;
    case platform::kMbYesNo: return platform::kIdNo;
    default: return platform::kIdOk;
    }
}

bool FakeDesktop::ShowInputBox(const platform::Text&, const platform::Text&, platform::Text& inOut)
{
    std::lock_guard<std::mutex> guard(mutex_);
    // No queued text means the box was cancelled, and inOut is left untouched.
    if (inputTexts_.empty()) return false;
    inOut = inputTexts_.front();
    inputTexts_.pop_front();
    return true;
}

bool FakeDesktop::SetClipboardText(const platform::Text& gbk)
{
    std::lock_guard<std::mutex> guard(mutex_);
    clipboard_ = gbk;
    return true;
}

platform::Text FakeDesktop::ClipboardText()
{
    std::lock_guard<std::mutex> guard(mutex_);
    return clipboard_;
}

void FakeDesktop::PlaySoundFile(const platform::Text& path)
{
    std::lock_guard<std::mutex> guard(mutex_);
    sounds_.push_back(path);
}

bool FakeDesktop::TopLevelWindowExists(const platform::Text& windowClass, const platform::Text& title)
{
    std::lock_guard<std::mutex> guard(mutex_);
    return windows_.count({windowClass, title}) > 0;
}

void FakeDesktop::SyncBrowserCookies()
{
    std::function<void()> action;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        ++cookieSyncs_;
        // Copied rather than swapped, so the same action runs on every sync; it runs outside the
        // lock for the same reason as the wait action, after the call is counted.
        action = syncAction_;
    }
    if (!action) return;
    try {
        action();
    } catch (...) {
    }
}

void FakeDesktop::OnSyncBrowserCookies(std::function<void()> action)
{
    std::lock_guard<std::mutex> guard(mutex_);
    syncAction_ = std::move(action);
}

void FakeDesktop::QueueMessageBoxAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(mutex_);
    boxAnswers_.push_back(answer);
}

void FakeDesktop::QueueInputBoxText(const platform::Text& text)
{
    std::lock_guard<std::mutex> guard(mutex_);
    inputTexts_.push_back(text);
}

void FakeDesktop::AddWindow(const platform::Text& windowClass, const platform::Text& title)
{
    std::lock_guard<std::mutex> guard(mutex_);
    windows_.insert({windowClass, title});
}

void FakeDesktop::RemoveWindow(const platform::Text& windowClass, const platform::Text& title)
{
    std::lock_guard<std::mutex> guard(mutex_);
    windows_.erase({windowClass, title});
}

std::vector<FakeDesktop::AskedBox> FakeDesktop::MessageBoxes() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return boxes_;
}

std::vector<platform::Text> FakeDesktop::SoundsPlayed() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return sounds_;
}

std::vector<int> FakeDesktop::VisualStyles() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return styles_;
}

int FakeDesktop::ProcessCalls() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return processCalls_;
}

int FakeDesktop::BrowserCookieSyncs() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return cookieSyncs_;
}

void FakeDesktop::Reset()
{
    std::lock_guard<std::mutex> guard(mutex_);
    boxes_.clear();
    boxAnswers_.clear();
    inputTexts_.clear();
    clipboard_.clear();
    sounds_.clear();
    styles_.clear();
    windows_.clear();
    processCalls_ = 0;
    syncAction_ = nullptr;
    nextWaitAction_ = nullptr;
    cookieSyncs_ = 0;
}

FakeDesktop& InstallFakePlatform()
{
    // One instance for the process, so the pointer handed to InstallDesktop stays valid; the reset
    // keeps an earlier test's queues and records out of the next.
    static FakeDesktop desktop;
    desktop.Reset();
    platform::InstallDesktop(&desktop);
    return desktop;
}

}  // namespace test_support
