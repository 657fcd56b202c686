#pragma once
// The desktop's notification service (org.freedesktop.Notifications on the
// session bus), where a desktop without a notification area shows what would
// have been the tray icon's balloons. Every call returns at once: requests go
// out without waiting for the service, and a desktop without the service (or
// without a session bus) simply shows nothing.
//
// User-interface thread only: made, used and destroyed there; OnClicked runs
// there too.
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace platform::qt {

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit DesktopNotifications(QObject* parent = nullptr);

    // Asks the service for a notification: `title` as its summary, `text` as
    // its body (escaped where the service reads the body as markup), `image`
    // as its picture (the "image-data" hint; a null image sends none), shown
    // for `milliseconds` (0 or less: the service's own time). It offers its
    // default action, which a click on it invokes.
    void Show(const QString& title, const QString& text, const QImage& image, int milliseconds);

    // One of this object's notifications was clicked (its default action).
    std::function<void()> OnClicked;

private slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

private:
    struct Request {
        QString title;
        QString text;
        QImage image;
        int milliseconds = 0;
    };
    // The first request asks the service what it can do; requests wait for
    // that answer (or its failure) and go out in order.
    void AskCapabilities();
    void Send(const Request& request);

    bool listening_ = false;
    bool capabilitiesKnown_ = false;
    bool bodyMarkup_ = false;
    std::vector<Request> waiting_;
    QSet<uint> shown_;  // ids of this object's notifications not yet closed
};

}  // namespace platform::qt
