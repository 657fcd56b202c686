// The installed desktop, and the free functions of the desktop services
// that forward to it (see desktop.h for what they do without one).
#include "platform/desktop.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/browser_cookies.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/find_window.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/visual_style.h"

namespace platform {

namespace {

std::atomic<Desktop*> installedDesktop{nullptr};

// The answer of a box closed without a button: its cancel button's.
int AnswerOfClosedBox(unsigned windowsFlags)
{
    switch (windowsFlags & 0x0F) {
    case kMbOkCancel:
    case kMbYesNoCancel: return kIdCancel;
    case kMbYesNo: return kIdNo;
    default: return kIdOk;
    }
}

// Runs `call` on the installed desktop, or gives `otherwise`; never throws.
template <typename Result, typename Call>
Result OnDesktop(Call&& call, Result otherwise)
{
    Desktop* desktop = installedDesktop.load();
    if (desktop == nullptr) return otherwise;
    try {
        return call(*desktop);
    } catch (...) {
        return otherwise;
    }
}

// Runs `call`, which gives nothing back, on the installed desktop; without
// one nothing happens. Never throws.
template <typename Call>
void DoOnDesktop(Call&& call)
{
    OnDesktop(
        [&call](Desktop& d) {
            call(d);
            return true;
        },
        false);
}

}  // namespace

void InstallDesktop(Desktop* desktop)
{
    installedDesktop.store(desktop);
}
Desktop* InstalledDesktop()
{
    return installedDesktop.load();
}

void ProcessPendingMessages()
{
    DoOnDesktop([](Desktop& d) { d.ProcessPendingMessages(); });
}

void WaitWhileProcessing(int milliseconds)
{
    if (installedDesktop.load() != nullptr) {
        DoOnDesktop([milliseconds](Desktop& d) { d.WaitWhileProcessing(milliseconds); });
    } else if (milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

void PostToUiThread(std::function<void()> task)
{
    if (!task) return;
    if (Desktop* desktop = installedDesktop.load()) {
        try {
            desktop->PostToUiThread(std::move(task));
        } catch (...) {
            // The task could not be queued (no memory): it is dropped. The
            // callers are worker threads with nobody to tell, and their tasks
            // only bring the windows up to date (the tray's tip, a balloon,
            // the status bar, the window brought forward), which the next
            // change, refresh or call does again.
        }
        return;
    }
    try {
        task();
    } catch (...) {
        // Without a desktop the task runs here instead of on the event
        // loop; its failure ends that task only, as it would on the loop,
        // so that the poster never sees it either way.
    }
}

bool IsUiThread()
{
    return OnDesktop([](Desktop& d) { return d.IsUiThread(); }, true);
}

void SwitchOnVisualStyle(int style)
{
    DoOnDesktop([style](Desktop& d) { d.SwitchOnVisualStyle(style); });
}

int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags)
{
    return OnDesktop([&](Desktop& d) { return d.ShowMessageBox(text, title, windowsFlags); },
                     AnswerOfClosedBox(windowsFlags));
}

bool ShowInputBox(const Text& title, const Text& prompt, Text& inOut)
{
    return OnDesktop([&](Desktop& d) { return d.ShowInputBox(title, prompt, inOut); }, false);
}

bool SetClipboardText(const Text& gbk)
{
    return OnDesktop([&](Desktop& d) { return d.SetClipboardText(gbk); }, false);
}

Text ClipboardText()
{
    return OnDesktop([](Desktop& d) { return d.ClipboardText(); }, Text());
}

void PlaySoundFile(const Text& path)
{
    DoOnDesktop([&](Desktop& d) { d.PlaySoundFile(path); });
}

bool TopLevelWindowExists(const Text& windowClass, const Text& title)
{
    return OnDesktop([&](Desktop& d) { return d.TopLevelWindowExists(windowClass, title); }, false);
}

void SyncBrowserCookies()
{
    DoOnDesktop([](Desktop& d) { d.SyncBrowserCookies(); });
}

}  // namespace platform
