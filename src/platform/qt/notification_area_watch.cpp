#include "platform/qt/notification_area_watch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include "platform/qt/run_handler.h"

namespace platform::qt {

namespace {

// The service of a D-Bus notification area (KDE's StatusNotifierItem
// protocol, which Qt's tray icon speaks where it finds it).
constexpr char kStatusNotifierWatcher[] = "org.kde.StatusNotifierWatcher";

// The platform's native interface as the object that raises its signals.
// QPlatformNativeInterface derives from QObject alone, so its address is its
// QObject's; its declaration is in Qt's private headers, which the build
// does not use.
QObject* NativeInterfaceObject()
{
    return reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface());
}

// Asking for the tray may make the xcb platform find a new tray window and
// ask the X server for that window's structure events, the request that
// lets it hear of the window's end. The platform queues that request and
// sends it with its next X traffic, which in a program at rest may come
// only after the window has gone (then no end is ever heard of): it is sent
// now.
void SendQueuedXRequests()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 != nullptr && x11->connection() != nullptr) xcb_flush(x11->connection());
}

bool NotificationAreaThere()
{
    const bool there = QSystemTrayIcon::isSystemTrayAvailable();
    SendQueuedXRequests();
    return there;
}

}  // namespace

NotificationAreaWatch::NotificationAreaWatch(QObject* parent) : QObject(parent)
{
    // Only the xcb platform's native interface has the signal; elsewhere
    // the connection is simply not made.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QObject* native = NativeInterfaceObject()) {
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(Look()));
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(
            QString::fromLatin1(kStatusNotifierWatcher), bus,
            QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &NotificationAreaWatch::Look);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &NotificationAreaWatch::Look);
    }
    // Asking also makes the xcb platform start following the tray's owner
    // window (and look for it again on every later question), so a change
    // is heard from now on.
    there_ = NotificationAreaThere();
}

void NotificationAreaWatch::Look()
{
    const bool there = NotificationAreaThere();
    const bool gone = there_ && !there;
    there_ = there;
    if (gone) RunHandler(OnGone);
}

}  // namespace platform::qt
