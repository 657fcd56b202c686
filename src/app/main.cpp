// The executable: prepares Qt (and the browser engine, which cannot use its
// sandbox when run by root), installs the Qt desktop services, and hands
// over to StartUp.
//
// DORVAN_PROGRAM_DIR, when set, names the folder that stands for the
// program directory (where Config.ini and the sellers' databases are kept),
// so that tests and demos keep them out of the build folder.
#include <QApplication>
#include <QtGlobal>

#include <unistd.h>

#include "platform/program_dir.h"
#include "platform/qt/install_qt_platform.h"
#include "shell/ui/start_up.h"

int main(int argc, char* argv[])
{
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    if (const QByteArray programDir = qgetenv("DORVAN_PROGRAM_DIR"); !programDir.isEmpty()) {
        platform::SetProgramDirectory(programDir.toStdString());  // the file system's bytes
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::qt::InstallQtPlatform();
    return StartUp();
}
