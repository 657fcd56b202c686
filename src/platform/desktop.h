#pragma once
// The services of the desktop that window-less code uses: the window message
// loop, the visual-style switch, the message and input boxes, the clipboard,
// sound, the search for another program's top-level window, and the
// catching up of the shared cookie store with the browser pane. One object
// provides them all; the program installs the Qt one at its start
// (platform/qt/install_qt_platform.h), tests without a window system install
// a fake behind the same interface.
//
// Window-less code does not call this interface itself: it calls the free
// functions of platform/messages.h, dialogs.h, clipboard.h, sound.h,
// visual_style.h, find_window.h and browser_cookies.h, which forward to the
// installed object. With nothing installed those functions do what a
// machine without a desktop would: waits sleep, posted tasks run at once,
// boxes answer as if closed, the clipboard is missing, sounds and windows
// are never found, and there is no browser pane whose cookies could lag
// behind.
#include <functional>

#include "platform/text.h"

namespace platform {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Window message loop (platform/messages.h).
    virtual void ProcessPendingMessages() = 0;
    virtual void WaitWhileProcessing(int milliseconds) = 0;
    virtual void PostToUiThread(std::function<void()> task) = 0;
    virtual bool IsUiThread() const = 0;

    // platform/visual_style.h
    virtual void SwitchOnVisualStyle(int style) = 0;

    // platform/dialogs.h
    virtual int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags) = 0;
    virtual bool ShowInputBox(const Text& title, const Text& prompt, Text& inOut) = 0;

    // platform/clipboard.h
    virtual bool SetClipboardText(const Text& gbk) = 0;
    virtual Text ClipboardText() = 0;

    // platform/sound.h
    virtual void PlaySoundFile(const Text& path) = 0;

    // platform/find_window.h: `windowClass` and `title` in code page 936.
    virtual bool TopLevelWindowExists(const Text& windowClass, const Text& title) = 0;

    // platform/browser_cookies.h
    virtual void SyncBrowserCookies() = 0;
};

// Installs `desktop` (null: none). It must stay alive while installed. Safe
// to call from any thread, but meant for the start of the program.
void InstallDesktop(Desktop* desktop);
// The installed desktop, or null.
Desktop* InstalledDesktop();

}  // namespace platform
