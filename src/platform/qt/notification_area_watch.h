#pragma once
// Watches whether the desktop has a notification area (a tray host such as
// a panel) and tells when one that was there goes away: the panel ended,
// crashed or was reconfigured. Availability is looked at twice a second (a
// cheap question: on X11 Qt keeps track of the tray's owner window), so the
// news comes within half a second of the host's end. A notification area
// that comes (back) is only noted.
//
// User-interface thread only: made, used and destroyed there; OnGone runs
// there too.
#include <QObject>
#include <QTimer>

#include <functional>

namespace platform::qt {

class NotificationAreaWatch : public QObject {
    Q_OBJECT

public:
    explicit NotificationAreaWatch(QObject* parent = nullptr);

    // The notification area that was there has gone.
    std::function<void()> OnGone;

private slots:
    void Look();

private:
    QTimer poll_;
    bool there_ = false;
};

}  // namespace platform::qt
