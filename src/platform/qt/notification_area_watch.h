#pragma once
// Watches whether the desktop has a notification area (a tray host such as
// a panel) and tells when one that was there goes away: the panel ended,
// crashed or was reconfigured. A notification area that comes (back) is
// only noted.
//
// Nothing is polled; availability is looked at again only when the desktop
// reports a change:
// - on X11, Qt's xcb platform follows the tray's owner window (the owner of
//   the selection _NET_SYSTEM_TRAY_S<screen>): it hears the window's
//   destruction and a new tray's announcement on the root window, and its
//   native interface raises systemTrayWindowChanged(QScreen*), as Qt's own
//   tray icon uses it;
// - where the notification area is a D-Bus one, the StatusNotifierWatcher
//   service (org.kde.StatusNotifierWatcher) registering on the session bus
//   or leaving it.
// So the news of a host's end comes as soon as the X server or the bus
// tells, and a program that waits costs nothing meanwhile.
//
// User-interface thread only: made, used and destroyed there; OnGone runs
// there too.
#include <QObject>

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
    bool there_ = false;
};

}  // namespace platform::qt
