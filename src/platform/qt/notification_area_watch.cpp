#include "platform/qt/notification_area_watch.h"

#include <QSystemTrayIcon>

#include "platform/qt/run_handler.h"

namespace platform::qt {

namespace {

constexpr int kPollMs = 500;

}  // namespace

NotificationAreaWatch::NotificationAreaWatch(QObject* parent)
    : QObject(parent), there_(QSystemTrayIcon::isSystemTrayAvailable())
{
    connect(&poll_, &QTimer::timeout, this, &NotificationAreaWatch::Look);
    poll_.start(kPollMs);
}

void NotificationAreaWatch::Look()
{
    const bool there = QSystemTrayIcon::isSystemTrayAvailable();
    const bool gone = there_ && !there;
    there_ = there;
    if (gone) RunHandler(OnGone);
}

}  // namespace platform::qt
