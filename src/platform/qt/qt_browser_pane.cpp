#include "platform/qt/qt_browser_pane.h"

#include <QCoreApplication>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "platform/qt/first_request_watch.h"
#include "platform/qt/page_script_object.h"
#include "platform/qt/qt_browser_pane_page.h"
#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

// Notices held back by LetFirstRequestLeave are handed on this many
// milliseconds after the wait (a real timer, as the page's own notices are).
constexpr int kHeldNoticesDelayMs = 1;

}  // namespace

QtBrowserPane::QtBrowserPane(QWebEngineProfile* profile, QWidget* parent, const QUrl& firstAddress)
    : QWebEngineView(parent)
{
    auto* page = new BrowserPanePage(profile, this);
    JoinPage(page);
    if (firstAddress.isValid()) page->setUrl(firstAddress);
    setPage(page);
    // The page's own widget has the focus inside the pane, so the shortcut
    // covers the pane's children.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (OnEscapeKey) OnEscapeKey();
    });
}

std::shared_ptr<QtBrowserPane> QtBrowserPane::MakeShared(QWebEngineProfile* profile, QWidget* parent)
{
    auto* pane = new QtBrowserPane(profile, parent);
    const QPointer<QtBrowserPane> guard(pane);
    return std::shared_ptr<QtBrowserPane>(pane, [guard](QtBrowserPane*) {
        if (guard) guard->deleteLater();
    });
}

QtBrowserPane::~QtBrowserPane()
{
    alive_.reset();
    notices_.reset();
}

void QtBrowserPane::JoinPage(QWebEnginePage* page)
{
    notices_ = std::make_unique<NavigationNotices>(
        page, [this](const NavigationNotices::Notice& notice) { Deliver(notice); });
    // A discarded page that the engine made active again by itself (its
    // view was shown) reloads its address and is the pane's page again. A
    // page let go is replaced and deleted before any other is joined, so the
    // signal comes from the pane's page.
    connect(page, &QWebEnginePage::lifecycleStateChanged, this, [this](QWebEnginePage::LifecycleState state) {
        if (state == QWebEnginePage::LifecycleState::Active) pageLetGo_ = false;
    });
}

void QtBrowserPane::KeepInFront(std::vector<QWidget*> siblings)
{
    keepInFront_.assign(siblings.begin(), siblings.end());
}

void QtBrowserPane::LetFirstRequestLeave(int limitMs)
{
    holdingNotices_ = true;
    WaitForFirstRequest(page()->profile(), limitMs);
    holdingNotices_ = false;
    if (heldNotices_.empty()) return;
    // From the message loop, as the page's notices always come; the timer
    // belongs to the application, so that a handler may destroy the pane.
    const std::weak_ptr<int> alive = alive_;
    QTimer::singleShot(kHeldNoticesDelayMs, Qt::PreciseTimer, QCoreApplication::instance(), [this, alive] {
        if (!alive.expired()) HandOnHeldNotices();
    });
}

void QtBrowserPane::HandOnHeldNotices()
{
    const std::weak_ptr<int> alive = alive_;
    while (!heldNotices_.empty()) {
        const NavigationNotices::Notice notice = heldNotices_.front();
        heldNotices_.pop_front();
        DeliverNow(notice);
        if (alive.expired()) return;
    }
}

void QtBrowserPane::Deliver(const NavigationNotices::Notice& notice)
{
    if (holdingNotices_ || !heldNotices_.empty()) {
        heldNotices_.push_back(notice);
        return;
    }
    DeliverNow(notice);
}

void QtBrowserPane::DeliverNow(const NavigationNotices::Notice& notice)
{
    switch (notice.kind) {
    case NavigationNotices::Kind::BeforeNavigate: RunWithAddress(notice.address, OnBeforeNavigate); return;
    case NavigationNotices::Kind::DownloadComplete:
        RunWithAddress(notice.address, OnDownloadComplete);
        return;
    case NavigationNotices::Kind::NewWindow: {
        // Consulted, but there is nowhere a new window could open: the
        // request has been refused whatever the answer.
        const std::function<bool()> handler = OnNewWindow;
        if (handler) static_cast<void>(handler());
        return;
    }
    }
}

void QtBrowserPane::RunWithAddress(const QUrl& address, const std::function<void()>& handler)
{
    if (!handler) return;
    // Copies: the handler may replace the pane's handlers or destroy the pane.
    const std::function<void()> run = handler;
    const std::weak_ptr<int> alive = alive_;
    noticeAddresses_.push_back(address);
    try {
        run();
    } catch (...) {
        // A notice's handler that fails leaves the page where it is, as the
        // browser would; the pane goes on with the next notice.
    }
    if (alive.expired()) return;
    noticeAddresses_.pop_back();
    if (letGoPending_ && noticeAddresses_.empty()) DiscardPage();
}

Text QtBrowserPane::Address() const
{
    QUrl address;
    if (!noticeAddresses_.empty()) {
        address = noticeAddresses_.back();
    } else if (pageLetGo_) {
        address = letGoAddress_;
    } else if (page() != nullptr) {
        address = page()->url();
    }
    return GbkFromQString(address.toString(QUrl::FullyEncoded));
}

void QtBrowserPane::Navigate(const Text& url)
{
    if (page() == nullptr || url.empty()) return;
    letGoPending_ = false;
    if (pageLetGo_) ReplaceLetGoPage();
    page()->load(QUrl(QStringFromGbk(url)));
}

bool QtBrowserPane::IsVisible() const
{
    return !isHidden();
}

void QtBrowserPane::SetVisible(bool visible)
{
    if (visible) {
        letGoPending_ = false;
        if (pageLetGo_) {
            const QUrl address = letGoAddress_;
            ReplaceLetGoPage();
            if (address.isValid() && !address.isEmpty()) page()->load(address);
        }
    }
    setVisible(visible);
}

void QtBrowserPane::BringToTop()
{
    raise();
    for (const QPointer<QWidget>& sibling : keepInFront_) {
        if (sibling) sibling->raise();
    }
}

void QtBrowserPane::SendToBottom()
{
    lower();
}

std::shared_ptr<ScriptObject> QtBrowserPane::Document()
{
    if (pageLetGo_) return std::make_shared<EmptyScriptObject>();
    return PageScriptObject::DocumentOf(page());
}

std::shared_ptr<BrowserPane> QtBrowserPane::MakeCopy()
{
    std::shared_ptr<QtBrowserPane> copy = MakeShared(page()->profile(), parentWidget());
    copy->hide();
    copy->setGeometry(geometry());
    copy->setZoomFactor(pageLetGo_ ? letGoZoom_ : zoomFactor());
    copy->OnBeforeNavigate = OnBeforeNavigate;
    copy->OnDownloadComplete = OnDownloadComplete;
    copy->OnNewWindow = OnNewWindow;
    return copy;
}

void QtBrowserPane::LetPageGo()
{
    if (!isHidden() || pageLetGo_) return;
    if (!noticeAddresses_.empty()) {
        letGoPending_ = true;
        return;
    }
    DiscardPage();
}

void QtBrowserPane::DiscardPage()
{
    letGoPending_ = false;
    QWebEnginePage* current = page();
    if (!isHidden() || pageLetGo_ || current == nullptr) return;
    const QUrl address = current->url();
    const qreal zoom = current->zoomFactor();
    current->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    if (current->lifecycleState() != QWebEnginePage::LifecycleState::Discarded) return;
    letGoAddress_ = address;
    letGoZoom_ = zoom;
    pageLetGo_ = true;
}

void QtBrowserPane::ReplaceLetGoPage()
{
    pageLetGo_ = false;
    const QPointer<QWebEnginePage> old = page();
    auto* fresh = new BrowserPanePage(old ? old->profile() : nullptr, this);
    fresh->setZoomFactor(letGoZoom_);
    // The old page's watcher goes first: it stops watching the old page.
    notices_.reset();
    JoinPage(fresh);
    setPage(fresh);
    delete old.data();
}

}  // namespace platform::qt
