#pragma once
// The window message loop of the program on Qt: the user-interface thread is
// the thread of the QApplication, pending messages are Qt's pending events.
#include "platform/messages.h"

namespace platform::qt {

class QtMessageLoop : public platform::MessageLoop {
public:
    void ProcessPendingMessages() override;
    void WaitWhileProcessing(int milliseconds) override;
    void PostToUiThread(std::function<void()> task) override;
    bool IsUiThread() const override;
};

// Installs the Qt loop for the window-less routines (platform/messages.h) and
// the Qt visual-style switch. Call once the QApplication exists.
void InstallQtMessageLoop();

}  // namespace platform::qt
