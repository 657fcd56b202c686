#pragma once
// The notification-area icon over QSystemTrayIcon. Calls may come from any
// thread; the icon itself is changed on the user-interface thread, where the
// icon is also made and destroyed and where its handlers run. Where the
// desktop has no notification area (a bare X server) the calls still work:
// balloons go to the desktop's notification service instead (with the same
// title, text and the icon's picture, a click on one running
// OnBalloonClicked with its subject as a click on a balloon does; see
// desktop_notifications.h for how long they stay), and with neither
// nothing is shown. A balloon shown while the window the icon belongs to
// (its parent widget) is minimised also asks for the user's attention (the
// window manager's urgency hint). OnNotificationAreaGone runs when the
// notification area that was there goes away.
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>

#include <memory>
#include <mutex>
#include <optional>

#include "platform/controls.h"

namespace platform::qt {

class DesktopNotifications;
class NotificationAreaWatch;

class QtTrayIcon : public platform::TrayIcon {
public:
    explicit QtTrayIcon(QObject* parent = nullptr);
    ~QtTrayIcon() override;
    QtTrayIcon(const QtTrayIcon&) = delete;
    QtTrayIcon& operator=(const QtTrayIcon&) = delete;

    void ShowBalloon(const Text& title, const Text& text, BalloonIcon icon, int milliseconds,
                     const BalloonSubject& subject) override;
    void SetTip(const Text& tip) override;
    Text Tip() const override;
    void SetIconBytes(const ByteArray& icoFile) override;
    bool NotificationAreaExists() const override;

    void SetIcon(const QIcon& icon);
    QIcon Icon() const;
    // Shows the icon in the notification area.
    void Show();

    struct Balloon {
        Text title;
        Text text;
        BalloonIcon icon = BalloonIcon::None;
        int milliseconds = 0;
        BalloonSubject subject;
    };
    // The balloon shown last (also where no notification area exists).
    std::optional<Balloon> LastBalloon() const;
    // How many balloons were shown so far.
    int BalloonCount() const;

    // For the window's handlers: activation signals and the menu.
    QSystemTrayIcon* Object() const;

private:
    // Shared with updates still queued for the user-interface thread.
    struct State {
        std::mutex mutex;
        Text tip;
        std::optional<Balloon> lastBalloon;
        BalloonSubject lastTraySubject;  // of the balloon the tray shows last
        int balloonCount = 0;
    };

    QPointer<QSystemTrayIcon> trayIcon_;  // owned by `parent` when one was given
    bool ownsIcon_;
    // Both children of trayIcon_.
    QPointer<DesktopNotifications> notifications_;
    QPointer<NotificationAreaWatch> watch_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace platform::qt
