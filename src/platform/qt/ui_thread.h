#pragma once
// Widgets may only be touched on the user-interface thread. These helpers run
// a piece of widget work there, from whichever thread asks.
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace platform::qt {

// True on the thread that `context` lives in.
inline bool OnThreadOf(const QObject* context)
{
    return context != nullptr && QThread::currentThread() == context->thread();
}

// Runs `work` on the thread of `context`: at once when already there,
// otherwise queued (and dropped if `context` is destroyed before it runs).
template <typename Work>
void RunOnThreadOf(QObject* context, Work&& work)
{
    if (context == nullptr) return;
    if (OnThreadOf(context)) {
        work();
        return;
    }
    QMetaObject::invokeMethod(context, std::forward<Work>(work), Qt::QueuedConnection);
}

// Runs `work` on the user-interface thread and waits for it; false when there
// is no application to run it.
template <typename Work>
bool RunOnUiThreadAndWait(Work&& work)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    if (OnThreadOf(application)) {
        work();
        return true;
    }
    return QMetaObject::invokeMethod(application, std::forward<Work>(work), Qt::BlockingQueuedConnection);
}

}  // namespace platform::qt
