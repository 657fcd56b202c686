#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the
// session bus), where a desktop without a notification area shows what would
// have been the tray icon's balloons. Every call returns at once: requests go
// out without waiting for the service, and a desktop without the service (or
// without a session bus) simply shows nothing.
//
// Each notification carries its subject (platform/controls.h): a click on
// it gives that subject back. A notification about a row's update or about
// the sign-in's expiry replaces the previous one of its topic that is still
// shown (so the desktop's list holds one of each) and stays until the user
// clicks or closes it; other notifications replace none and last their
// time.
//
// User-interface thread only: made, used and destroyed there; OnClicked runs
// there too.
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/controls.h"

namespace platform::qt {

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    // Asks the service for a notification: `title` as its summary, `text` as
    // its body (escaped where the service reads the body as markup), `image`
    // as its picture (the "image-data" hint; a null image sends none), shown
    // for `milliseconds` (0 or less: the service's own time) unless its
    // topic keeps it until the user acts. It offers its default action,
    // which a click on it invokes.
    void Show(const QString& title, const QString& text, const QImage& image, int milliseconds,
              const BalloonSubject& subject);

    // One of this object's notifications was clicked (its default action).
    std::function<void(const BalloonSubject&)> OnClicked;

    // Topics that keep a notification until the user clicks or closes it,
    // each replacing the previous one of its topic.
    static bool StaysUntilDismissed(BalloonTopic topic);

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    struct Request {
        QString title;
        QString text;
        QImage image;
        int milliseconds = 0;
        BalloonSubject subject;
    };
    // The first request asks the service what it can do; requests wait for
    // that answer (or its failure) and go out in order.
    void AskCapabilities();
    void Send(const Request& request);
    // The service's answer to a request: the id it gave the notification.
    void Shown(const Request& request, std::optional<uint> id);

    bool listening_ = false;
    bool capabilitiesKnown_ = false;
    bool bodyMarkup_ = false;
    std::vector<Request> waiting_;
    // This object's notifications not yet closed, by id, with their subject.
    QHash<uint, BalloonSubject> shown_;
    // Per replacing topic: the id of its notification shown last, whether a
    // request of it awaits the service's answer, and the newest request
    // that waits for that answer (so that it can replace what it brings).
    QHash<int, uint> lastOfTopic_;
    QHash<int, bool> topicInFlight_;
    QHash<int, Request> nextOfTopic_;
};

}  // namespace platform::qt
