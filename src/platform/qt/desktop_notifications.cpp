#include "platform/qt/desktop_notifications.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "platform/qt/handler_failure.h"

namespace platform::qt {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The program's name, and its icon and desktop entry as installed.
const QString kApplicationName = QStringLiteral("Dorvan");
const QString kApplicationIcon = QStringLiteral("dorvan");
// How long a request may wait for the service before it counts as failed.
constexpr int kCallTimeoutMs = 10000;

QDBusMessage MethodCall(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// The picture as the "image-data" hint wants it: width, height, bytes per
// row, alpha, bits per sample, samples per pixel, then the RGBA bytes.
QVariant ImageData(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument data;
    data.beginStructure();
    data << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
         << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    data.endStructure();
    return QVariant::fromValue(data);
}

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {}

bool DesktopNotifications::StaysUntilDismissed(BalloonTopic topic)
{
    return topic == BalloonTopic::RowUpdate || topic == BalloonTopic::SignInExpiry;
}

void DesktopNotifications::Show(const QString& title, const QString& text, const QImage& image,
                                int milliseconds, const BalloonSubject& subject)
{
    const Request request{title, text, image, milliseconds, subject};
    if (capabilitiesKnown_) {
        Send(request);
        return;
    }
    waiting_.push_back(request);
    AskCapabilities();
}

void DesktopNotifications::AskCapabilities()
{
    if (listening_) return;  // asked already; the answer sends what waits
    listening_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(MethodCall("GetCapabilities"), kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answer) {
        const QDBusPendingReply<QStringList> reply = *answer;
        answer->deleteLater();
        bodyMarkup_ = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        capabilitiesKnown_ = true;
        std::vector<Request> waiting;
        waiting.swap(waiting_);
        for (const Request& request : waiting) Send(request);
    });
}

void DesktopNotifications::Send(const Request& request)
{
    const bool replacing = StaysUntilDismissed(request.subject.topic);
    const int topic = static_cast<int>(request.subject.topic);
    if (replacing && topicInFlight_.value(topic)) {
        // Sent once the service has named the notification it replaces.
        nextOfTopic_.insert(topic, request);
        return;
    }
    uint replaces = 0;
    if (replacing) {
        replaces = lastOfTopic_.value(topic);
        if (!shown_.contains(replaces)) replaces = 0;
        topicInFlight_.insert(topic, true);
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kApplicationIcon);
    if (!request.image.isNull()) hints.insert(QStringLiteral("image-data"), ImageData(request.image));
    // 0 asks the service to keep the notification until the user acts; -1
    // leaves the time to the service.
    const qint32 expireTimeout = replacing ? 0 : (request.milliseconds > 0 ? request.milliseconds : -1);
    QDBusMessage call = MethodCall(QStringLiteral("Notify"));
    call << kApplicationName << replaces << kApplicationIcon << request.title
         << (bodyMarkup_ ? request.text.toHtmlEscaped() : request.text)
         << QStringList{kDefaultAction, QString()} << hints << expireTimeout;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* answer) {
                const QDBusPendingReply<uint> reply = *answer;
                answer->deleteLater();
                Shown(request, reply.isError() ? std::nullopt : std::optional<uint>(reply.value()));
            });
}

void DesktopNotifications::Shown(const Request& request, std::optional<uint> id)
{
    const int topic = static_cast<int>(request.subject.topic);
    // A replacement keeps its id and takes the new subject.
    if (id) shown_.insert(*id, request.subject);
    if (!StaysUntilDismissed(request.subject.topic)) return;
    if (id) lastOfTopic_.insert(topic, *id);
    topicInFlight_.remove(topic);
    if (nextOfTopic_.contains(topic)) Send(nextOfTopic_.take(topic));
}

void DesktopNotifications::ActionInvoked(uint id, const QString& action)
{
    // The service tells every program of every click: only ours count.
    if (action != kDefaultAction || !shown_.contains(id)) return;
    const BalloonSubject subject = shown_.value(id);
    const std::function<void(const BalloonSubject&)> clicked = OnClicked;
    if (!clicked) return;
    try {
        clicked(subject);
    } catch (...) {
        // A slot of the notification service's signal: the click's answer
        // (showing the window or the login page) failed, and a later click
        // tries again.
        NoteHandlerFailure("the handler of a notification's click");
    }
}

void DesktopNotifications::NotificationClosed(uint id, uint /*reason*/)
{
    shown_.remove(id);
}

}  // namespace platform::qt
