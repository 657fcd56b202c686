#include "platform/qt/qt_timer.h"

#include "platform/qt/run_handler.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

QtTimer::QtTimer(QObject* parent) : timer_(new QTimer(parent))
{
    tickConnection_ =
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { RunHandler(tickHandler_); });
}

QtTimer::~QtTimer()
{
    // The QTimer goes with its parent when it has one; stop it from calling
    // back into this object in the meantime.
    if (timer_.isNull()) return;
    QObject::disconnect(tickConnection_);
    timer_->stop();
    if (timer_->parent() == nullptr) delete timer_.data();
}

void QtTimer::SetInterval(int milliseconds)
{
    const int interval = milliseconds > 0 ? milliseconds : 0;
    interval_.store(interval);
    QTimer* timer = timer_.data();
    RunOnThreadOf(timer, [timer, interval] {
        if (interval == 0) {
            timer->stop();
        } else {
            timer->start(interval);
        }
    });
}

int QtTimer::Interval() const
{
    return interval_.load();
}

void QtTimer::SetTickHandler(std::function<void()> handler)
{
    tickHandler_ = std::move(handler);
}

}  // namespace platform::qt
