#pragma once
// The desktop services (platform/desktop.h) on Qt: the user-interface thread
// is the QApplication's thread and pending window messages are its pending
// events; boxes are Qt's standard dialogs, owned by the dialog owner
// (dialog_owner.h); the clipboard is Qt's; sounds play through Qt
// Multimedia; windows of other programs are found over X11; the cookie store
// catches up with the pane through the cookie bridge.
//
// Each group of services lives in a file of its own: qt_message_loop.cpp,
// qt_dialogs.cpp, qt_clipboard.cpp, qt_sound.cpp, and qt_desktop.cpp.
#include "platform/desktop.h"

namespace platform::qt {

class QtDesktop : public platform::Desktop {
public:
    void ProcessPendingMessages() override;
    void WaitWhileProcessing(int milliseconds) override;
    void PostToUiThread(std::function<void()> task) override;
    bool IsUiThread() const override;
    void SwitchOnVisualStyle(int style) override;
    int ShowMessageBox(const Text& text, const Text& title, unsigned windowsFlags) override;
    bool ShowInputBox(const Text& title, const Text& prompt, Text& inOut) override;
    bool SetClipboardText(const Text& gbk) override;
    Text ClipboardText() override;
    // A call may come from any thread: the sound is played from the
    // user-interface thread, once, by a player made for it and removed when
    // it ends. A bare file name is the alert sound, taken from the first of
    // its places that holds it (alert_sound.h). A missing file plays
    // nothing, and so does every file on a machine without an audio output.
    void PlaySoundFile(const Text& path) override;
    bool TopLevelWindowExists(const Text& windowClass, const Text& title) override;
    // Catches the store up with the browser pane whose profile the cookie
    // bridge mirrors (cookie_bridge.h).
    void SyncBrowserCookies() override;
};

}  // namespace platform::qt
