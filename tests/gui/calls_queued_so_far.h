#pragma once
// Waiting until the user-interface thread has handled what was queued on it:
// the positive event after which a test may check that something did not
// happen.
#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <memory>

namespace gui_test {

// Lets the event loop run until a call queued now on the user-interface
// thread has run. A thread handles the calls and events queued on it in the
// order they were queued, so by then everything queued there before has run
// too, and whatever it was going to do is done. False when the loop did not
// get there within `timeoutMs`.
inline bool HandleCallsQueuedSoFar(int timeoutMs = 10000)
{
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeoutMs);
}

}  // namespace gui_test
