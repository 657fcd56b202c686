#include "platform/qt/navigation_notices.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <algorithm>

#include "platform/qt/handler_failure.h"

namespace platform::qt {

namespace {

// Announced addresses kept at most; older ones belong to navigations that
// never made a request (cancelled, replaced, or served without one).
constexpr size_t kAnnouncedKept = 16;

// Notices are handed on by a timer this many milliseconds after the first of
// them was queued (a timer of 0 would be a posted event).
constexpr int kHandOnDelayMs = 1;

class MainFrameRequestWatch : public QWebEngineUrlRequestInterceptor {
public:
    explicit MainFrameRequestWatch(NavigationNotices* notices)
        : QWebEngineUrlRequestInterceptor(notices), notices_(notices)
    {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
        const QUrl address = info.requestUrl();
        NavigationNotices* notices = notices_;
        // Directly on the user-interface thread; queued from any other.
        QMetaObject::invokeMethod(
            notices, [notices, address] { notices->OnMainFrameRequest(address); }, Qt::AutoConnection);
    }

private:
    NavigationNotices* notices_;  // the parent
};

}  // namespace

NavigationNotices::NavigationNotices(QWebEnginePage* page, Receiver receiver)
    : page_(page), receiver_(std::move(receiver))
{
    if (page == nullptr) return;
    connect(page, &QWebEnginePage::navigationRequested, this, [this](QWebEngineNavigationRequest& request) {
        OnNavigationRequested(request.url(), request.isMainFrame());
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok && page_) Enqueue(Kind::DownloadComplete, page_->url());
    });
    // Nothing ever opens the requested window: refused.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        Enqueue(Kind::NewWindow, request.requestedUrl());
    });
    // A child of this object, removed from the page before it goes.
    page->setUrlRequestInterceptor(new MainFrameRequestWatch(this));
}

NavigationNotices::~NavigationNotices()
{
    if (page_) {
        page_->setUrlRequestInterceptor(nullptr);
        disconnect(page_, nullptr, this, nullptr);
    }
}

void NavigationNotices::OnNavigationRequested(const QUrl& address, bool isMainFrame)
{
    if (!isMainFrame) return;
    announced_.push_back(address);
    while (announced_.size() > kAnnouncedKept) announced_.pop_front();
    Enqueue(Kind::BeforeNavigate, address);
}

void NavigationNotices::OnMainFrameRequest(const QUrl& address)
{
    const auto found = std::find(announced_.begin(), announced_.end(), address);
    if (found != announced_.end()) {
        // Announced already; navigations announced before it have been
        // replaced or made no request.
        announced_.erase(announced_.begin(), found + 1);
        return;
    }
    Enqueue(Kind::BeforeNavigate, address);
}

void NavigationNotices::Enqueue(Kind kind, const QUrl& address)
{
    waiting_.push_back(Notice{kind, address});
    QCoreApplication* application = QCoreApplication::instance();
    if (handOnScheduled_ || application == nullptr) return;
    handOnScheduled_ = true;
    // A real timer rather than a posted event: a receiver that waits with
    // messages being handled would otherwise run inside Qt's handing out of
    // posted events, and a nested loop there does not hand out the posted
    // events queued behind it when later posts of the same kind are merged
    // into them, as the browser engine's own wake-ups are; the engine would
    // stall for as long as the receiver waits. The timer belongs to the
    // application, so that this object may be destroyed by a receiver.
    const QPointer<NavigationNotices> self(this);
    QTimer::singleShot(kHandOnDelayMs, Qt::PreciseTimer, application, [self] {
        if (self) self->HandOn();
    });
}

void NavigationNotices::HandOn()
{
    handOnScheduled_ = false;
    const QPointer<NavigationNotices> self(this);
    while (self && !waiting_.empty()) {
        const Notice notice = waiting_.front();
        waiting_.pop_front();
        // A copy: the receiver may destroy this object.
        const Receiver receiver = receiver_;
        if (!receiver) continue;
        try {
            receiver(notice);
        } catch (...) {
            // Run from a timer: the receiver's failure ends its handling of
            // this notice only, and the notices behind it are still handed on.
            NoteHandlerFailure("the receiver of a navigation notice");
        }
    }
}

}  // namespace platform::qt
