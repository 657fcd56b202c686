// Entry of the widget tests: one QApplication for every test, created before
// Qt WebEngine is touched, with the Qt desktop services installed as the
// program installs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include "platform/qt/install_qt_platform.h"

int main(int argc, char** argv)
{
    // Chromium refuses to run as root with its sandbox, and there is no GPU
    // under Xvfb.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray("--no-sandbox --disable-gpu"));
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    platform::qt::InstallQtPlatform();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
