#pragma once
// A window timer over QTimer. Writing an interval of 0 (or less) stops it;
// a positive interval starts it afresh, so the next tick comes a whole
// interval later. Ticks arrive on the user-interface thread.
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

#include "platform/controls.h"

namespace platform::qt {

class QtTimer : public platform::Timer {
public:
    explicit QtTimer(QObject* parent = nullptr);
    ~QtTimer() override;
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void SetInterval(int milliseconds) override;
    int Interval() const override;

    // The routine run at every tick.
    void SetTickHandler(std::function<void()> handler);
    QTimer* Object() const { return timer_.data(); }

private:
    QPointer<QTimer> timer_;  // owned by `parent` when one was given
    std::atomic<int> interval_{0};
    QMetaObject::Connection tickConnection_;
    std::function<void()> tickHandler_;
};

}  // namespace platform::qt
