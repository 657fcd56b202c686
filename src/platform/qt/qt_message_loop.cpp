#include "platform/qt/qt_desktop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <thread>

#include "platform/qt/handler_failure.h"

namespace platform::qt {

// Visual style 1 is the themed look of the program's controls; Fusion is
// the one Qt style that looks the same on every desktop.
void QtDesktop::SwitchOnVisualStyle(int style)
{
    if (style == 0 || QApplication::instance() == nullptr) return;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
}

// Window messages exist only on the user-interface thread; elsewhere there
// is nothing to handle.
void QtDesktop::ProcessPendingMessages()
{
    if (!IsUiThread()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtDesktop::WaitWhileProcessing(int milliseconds)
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

void QtDesktop::PostToUiThread(std::function<void()> task)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!task || application == nullptr) return;
    QMetaObject::invokeMethod(
        application,
        [task = std::move(task)] {
            try {
                task();
            } catch (...) {
                // Run by the event loop, long after the thread that posted
                // it moved on: nobody is left to tell, and the loop goes on
                // with the next event.
                NoteHandlerFailure("a task posted to the user-interface thread");
            }
        },
        Qt::QueuedConnection);
}

bool QtDesktop::IsUiThread() const
{
    QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace platform::qt
