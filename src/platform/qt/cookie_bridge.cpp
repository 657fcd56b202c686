#include "platform/qt/cookie_bridge.h"

#include <QDateTime>
#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/cookie_jar.h"

namespace platform::qt {

int catchUpLimitMs = 3000;

namespace {

// The marker cookie of CatchUpWithPaneCookies: its value counts the
// catch-ups.
const QByteArray kMarkerName = QByteArrayLiteral("dorvan_catch_up");
const QString kMarkerHost = QStringLiteral("cookie-catch-up.localhost");

QUrl MarkerOrigin()
{
    return QUrl(QStringLiteral("http://") + kMarkerHost + QStringLiteral("/"));
}

bool IsMarker(const QNetworkCookie& cookie)
{
    QString domain = cookie.domain().toLower();
    if (domain.startsWith(QLatin1Char('.'))) domain.remove(0, 1);
    return cookie.name() == kMarkerName && domain == kMarkerHost;
}

QByteArray Bytes(const Text& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

Text TextOf(const QByteArray& bytes)
{
    return Text(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The address a cookie belongs to; the pane files a cookie without domain
// attribute under this address's host alone.
QUrl OriginOf(const Cookie& c)
{
    QString scheme = c.secure ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(scheme + QStringLiteral("://") + QString::fromStdString(c.domain) +
                QString::fromStdString(c.path));
}

QNetworkCookie ToQt(const Cookie& c)
{
    QNetworkCookie cookie(Bytes(c.name), Bytes(c.value));
    // A host-only cookie gets no domain attribute: one would make it reach
    // the sub-domains too.
    if (!c.hostOnly) cookie.setDomain(QStringLiteral(".") + QString::fromStdString(c.domain));
    cookie.setPath(QString::fromStdString(c.path));
    cookie.setSecure(c.secure);
    cookie.setHttpOnly(c.httpOnly);
    if (c.expires != 0) cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(c.expires, Qt::UTC));
    return cookie;
}

Cookie FromQt(const QNetworkCookie& cookie)
{
    Cookie c;
    QString domain = cookie.domain();
    c.hostOnly = !domain.startsWith(QLatin1Char('.'));
    if (!c.hostOnly) domain.remove(0, 1);
    c.domain = domain.toLower().toStdString();
    c.path = cookie.path().isEmpty() ? Text("/") : cookie.path().toStdString();
    c.secure = cookie.isSecure();
    c.httpOnly = cookie.isHttpOnly();
    c.expires = cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
    if (!cookie.isSessionCookie() && c.expires <= 0) c.expires = 1;
    c.name = TextOf(cookie.name());
    c.value = TextOf(cookie.value());
    return c;
}

// Lives on the profile's thread as the profile's child; what the store tells
// it from other threads is queued to that thread and dropped once the
// profile is gone.
class CookieBridge : public QObject {
public:
    explicit CookieBridge(QWebEngineProfile* profile) : QObject(profile), store_(profile->cookieStore())
    {
        for (const Cookie& c : StoredCookies()) store_->setCookie(ToQt(c), OriginOf(c));

        connect(store_, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
            if (IsMarker(cookie)) {
                MarkerBack(cookie.value().toLongLong());
                return;
            }
            MirrorCookieAdded(FromQt(cookie));
        });
        connect(store_, &QWebEngineCookieStore::cookieRemoved, this, [](const QNetworkCookie& cookie) {
            if (!IsMarker(cookie)) MirrorCookieRemoved(FromQt(cookie));
        });

        token_ = SetCookieChangeListener(
            [this](const std::vector<Cookie>& added, const std::vector<Cookie>& removed) {
                QMetaObject::invokeMethod(
                    this, [this, added, removed] { Apply(added, removed); }, Qt::QueuedConnection);
            });
    }

    ~CookieBridge() override
    {
        RemoveCookieChangeListener(token_);
        for (const Wait& wait : waits_) wait.loop->quit();
    }

    // See CatchUpWithPaneCookies.
    void CatchUp()
    {
        if (store_ == nullptr) return;
        const qint64 marker = ++markersSet_;
        QNetworkCookie cookie(kMarkerName, QByteArray::number(marker));
        cookie.setPath(QStringLiteral("/"));
        store_->setCookie(cookie, MarkerOrigin());
        const QPointer<CookieBridge> self(this);
        if (markersBack_ < marker) {
            QEventLoop loop;
            waits_.push_back({marker, &loop});
            QTimer::singleShot(catchUpLimitMs, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::AllEvents);
            if (!self) return;
            waits_.erase(std::remove_if(waits_.begin(), waits_.end(),
                                        [&](const Wait& wait) { return wait.loop == &loop; }),
                         waits_.end());
        }
        if (store_ != nullptr) store_->deleteCookie(cookie, MarkerOrigin());
    }

private:
    struct Wait {
        qint64 marker;
        QEventLoop* loop;
    };

    // The profile has reported the marker of catch-up `marker`, and with it
    // every change made before it was set.
    void MarkerBack(qint64 marker)
    {
        markersBack_ = std::max(markersBack_, marker);
        for (const Wait& wait : waits_) {
            if (wait.marker <= markersBack_) wait.loop->quit();
        }
    }

    void Apply(const std::vector<Cookie>& added, const std::vector<Cookie>& removed)
    {
        if (store_ == nullptr) return;
        for (const Cookie& c : removed) store_->deleteCookie(ToQt(c), OriginOf(c));
        for (const Cookie& c : added) store_->setCookie(ToQt(c), OriginOf(c));
    }

    QPointer<QWebEngineCookieStore> store_;
    int token_ = 0;
    qint64 markersSet_ = 0;
    qint64 markersBack_ = 0;
    // The catch-ups waiting, innermost last.
    std::vector<Wait> waits_;
};

// The bridge of the profile attached last: the one the store talks to.
QPointer<CookieBridge> mirroringBridge;

}  // namespace

void AttachCookieJar(QWebEngineProfile* profile)
{
    if (profile == nullptr || profile->cookieStore() == nullptr) return;
    mirroringBridge = new CookieBridge(profile);
}

void CatchUpWithPaneCookies()
{
    const QPointer<CookieBridge> bridge = mirroringBridge;
    if (bridge == nullptr || QThread::currentThread() != bridge->thread()) return;
    bridge->CatchUp();
}

}  // namespace platform::qt
