#include "platform/qt/message_loop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <thread>

#include "platform/visual_style.h"

namespace platform::qt {

namespace {

// Visual style 1 is the themed look of the program's controls; Fusion is
// the one Qt style that looks the same on every desktop.
void SwitchQtVisualStyle(int style)
{
    if (style == 0 || QApplication::instance() == nullptr) return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
}

}  // namespace

// Window messages exist only on the user-interface thread; elsewhere there
// is nothing to handle.
void QtMessageLoop::ProcessPendingMessages()
{
    if (!IsUiThread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtMessageLoop::WaitWhileProcessing(int milliseconds)
{
    if (!IsUiThread()) {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (milliseconds <= 0) {
        ProcessPendingMessages();
        return;
    }
    // A nested loop that a single-shot timer ends. The loop also ends when
    // the application is told to quit, so a wait never outlives the program.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::AllEvents);
}

void QtMessageLoop::PostToUiThread(std::function<void()> task)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!task || application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [task = std::move(task)] {
            try {
                task();
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

bool QtMessageLoop::IsUiThread() const
{
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void InstallQtMessageLoop()
{
    static QtMessageLoop loop;
    platform::SetMessageLoop(&loop);
    platform::SetVisualStyleSwitch(&SwitchQtVisualStyle);
}

}  // namespace platform::qt
