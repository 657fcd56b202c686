// The executable: prepares Qt (and the browser engine, which cannot use its
// sandbox when run by root) and hands over to StartUp.
#include <QApplication>
#include <QtGlobal>

#include <unistd.h>

#include "platform/qt/message_loop.h"
#include "shell/ui/start_up.h"

int main(int argc, char* argv[])
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::qt::InstallQtMessageLoop();
    return StartUp();
}
