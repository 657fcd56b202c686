#include "platform/qt/qt_tray_icon.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include "platform/qt/desktop_notifications.h"
#include "platform/qt/notification_area_watch.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/run_handler.h"
#include "platform/qt/ui_thread.h"

namespace platform::qt {

namespace {

QSystemTrayIcon::MessageIcon MessageIconOf(BalloonIcon icon)
{
    switch (icon) {
    case BalloonIcon::Information: return QSystemTrayIcon::Information;
    case BalloonIcon::Warning: return QSystemTrayIcon::Warning;
    case BalloonIcon::Error: return QSystemTrayIcon::Critical;
    case BalloonIcon::None: break;
    }
    return QSystemTrayIcon::NoIcon;
}

// The size of the picture a notification carries.
constexpr int kNotificationPicturePixels = 64;

// A balloon while the icon's window is minimised: the window asks for the
// user's attention too (its task bar entry flashes).
void AskForAttention(const QSystemTrayIcon* trayIcon)
{
    auto* window = qobject_cast<QWidget*>(trayIcon->parent());
    if (window != nullptr && window->window()->isMinimized()) QApplication::alert(window->window());
}

}  // namespace

QtTrayIcon::QtTrayIcon(QObject* parent) : trayIcon_(new QSystemTrayIcon(parent)), ownsIcon_(parent == nullptr)
{
    // A click is reported when the button is released over the icon.
    QObject::connect(trayIcon_, &QSystemTrayIcon::activated, trayIcon_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) RunHandler(OnLeftButtonUp);
                         if (reason == QSystemTrayIcon::Context) RunHandler(OnRightButtonUp);
                     });
    // A tray shows one balloon at a time: a click is on the one shown last.
    QObject::connect(trayIcon_, &QSystemTrayIcon::messageClicked, trayIcon_, [this] {
        BalloonSubject subject;
        {
            std::lock_guard<std::mutex> guard(state_->mutex);
            subject = state_->lastTraySubject;
        }
        RunHandler(OnBalloonClicked, subject);
    });
    notifications_ = new DesktopNotifications(trayIcon_);
    notifications_->OnClicked = [this](const BalloonSubject& subject) {
        RunHandler(OnBalloonClicked, subject);
    };
    watch_ = new NotificationAreaWatch(trayIcon_);
    watch_->OnGone = [this] { RunHandler(OnNotificationAreaGone); };
}

bool QtTrayIcon::NotificationAreaExists() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QtTrayIcon::~QtTrayIcon()
{
    // A parent's icon outlives this object: its children no longer call here.
    if (notifications_) notifications_->OnClicked = nullptr;
    if (watch_) watch_->OnGone = nullptr;
    if (ownsIcon_) delete trayIcon_.data();
}

void QtTrayIcon::ShowBalloon(const Text& title, const Text& text, BalloonIcon icon, int milliseconds,
                             const BalloonSubject& subject)
{
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->lastBalloon = Balloon{title, text, icon, milliseconds, subject};
        ++state_->balloonCount;
    }
    QSystemTrayIcon* trayIcon = trayIcon_.data();
    const QPointer<DesktopNotifications> notifications = notifications_;
    const std::shared_ptr<State> state = state_;
    const QString shownTitle = QStringFromGbk(title);
    const QString shownText = QStringFromGbk(text);
    const int timeout = milliseconds > 0 ? milliseconds : 0;
    RunOnThreadOf(trayIcon, [trayIcon, notifications, state, shownTitle, shownText, icon, timeout, subject] {
        AskForAttention(trayIcon);
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            if (trayIcon->isVisible()) {
                {
                    std::lock_guard<std::mutex> guard(state->mutex);
                    state->lastTraySubject = subject;
                }
                trayIcon->showMessage(shownTitle, shownText, MessageIconOf(icon), timeout);
            }
            return;
        }
        // Without a notification area the desktop's notification service
        // shows it, with the icon's picture (the seller's once signed in).
        if (!notifications) return;
        const QSize size(kNotificationPicturePixels, kNotificationPicturePixels);
        const QImage picture = trayIcon->icon().isNull() ? QImage() : trayIcon->icon().pixmap(size).toImage();
        notifications->Show(shownTitle, shownText, picture, timeout, subject);
    });
}

void QtTrayIcon::SetTip(const Text& tip)
{
    {
        std::lock_guard<std::mutex> guard(state_->mutex);
        state_->tip = tip;
    }
    // The icon shows whatever tip is newest when the update runs, so writes
    // from several threads cannot leave it showing an older one.
    QSystemTrayIcon* trayIcon = trayIcon_.data();
    std::shared_ptr<State> state = state_;
    RunOnThreadOf(trayIcon, [trayIcon, state] {
        Text newest;
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            newest = state->tip;
        }
        trayIcon->setToolTip(QStringFromGbk(newest));
    });
}

Text QtTrayIcon::Tip() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->tip;
}

void QtTrayIcon::SetIconBytes(const ByteArray& icoFile)
{
    QSystemTrayIcon* trayIcon = trayIcon_.data();
    const QByteArray bytes(icoFile.data(), static_cast<qsizetype>(icoFile.size()));
    RunOnThreadOf(trayIcon, [trayIcon, bytes] {
        QPixmap picture;
        // Bytes that are no picture leave the icon as it was.
        if (picture.loadFromData(bytes, "ICO") || picture.loadFromData(bytes)) {
            trayIcon->setIcon(QIcon(picture));
        }
    });
}

void QtTrayIcon::SetIcon(const QIcon& icon)
{
    QSystemTrayIcon* trayIcon = trayIcon_.data();
    RunOnThreadOf(trayIcon, [trayIcon, icon] { trayIcon->setIcon(icon); });
}

QIcon QtTrayIcon::Icon() const
{
    return trayIcon_ ? trayIcon_->icon() : QIcon();
}

void QtTrayIcon::Show()
{
    QSystemTrayIcon* trayIcon = trayIcon_.data();
    RunOnThreadOf(trayIcon, [trayIcon] { trayIcon->show(); });
}

int QtTrayIcon::BalloonCount() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->balloonCount;
}

std::optional<QtTrayIcon::Balloon> QtTrayIcon::LastBalloon() const
{
    std::lock_guard<std::mutex> guard(state_->mutex);
    return state_->lastBalloon;
}

QSystemTrayIcon* QtTrayIcon::Object() const
{
    return trayIcon_.data();
}

}  // namespace platform::qt
