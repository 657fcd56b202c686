#include "platform/qt/browser_pane.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "platform/qt/browser_pane_page.h"
#include "platform/qt/page_script_object.h"
#include "platform/qt/qt_text.h"

namespace platform::qt {

QWebEngineView* QtBrowserPane::CreateView(QWebEngineProfile* profile, QWidget* parent)
{
    auto* view = new QWebEngineView(parent);
    view->setPage(new BrowserPanePage(profile, view));
    return view;
}

QtBrowserPane::QtBrowserPane(QWebEngineView* view) : view_(view)
{
    Watch();
}

QtBrowserPane::QtBrowserPane(QWebEngineProfile* profile, QWidget* parent)
    : view_(CreateView(profile, parent)), ownsView_(true)
{
    Watch();
}

QtBrowserPane::~QtBrowserPane()
{
    alive_.reset();
    notices_.reset();
    // Later, as a handler of this very view may be running.
    if (ownsView_ && view_) view_->deleteLater();
}

void QtBrowserPane::Watch()
{
    if (view_.isNull()) return;
    page_ = view_->page();
    notices_ = std::make_unique<NavigationNotices>(
        page_.data(), [this](const NavigationNotices::Notice& notice) { Deliver(notice); });
}

void QtBrowserPane::Deliver(const NavigationNotices::Notice& notice)
{
    switch (notice.kind) {
    case NavigationNotices::Kind::BeforeNavigate:
        RunWithAddress(notice.address, OnBeforeNavigate);
        return;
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
    }
    if (alive.expired()) return;
    noticeAddresses_.pop_back();
}

Text QtBrowserPane::Address() const
{
    QUrl address;
    if (!noticeAddresses_.empty()) {
        address = noticeAddresses_.back();
    } else if (page_) {
        address = page_->url();
    }
    return GbkFromQString(address.toString(QUrl::FullyEncoded));
}

void QtBrowserPane::Navigate(const Text& url)
{
    if (page_.isNull() || url.empty()) return;
    page_->load(QUrl(QStringFromGbk(url)));
}

bool QtBrowserPane::IsVisible() const { return view_ && !view_->isHidden(); }

void QtBrowserPane::SetVisible(bool visible)
{
    if (view_) view_->setVisible(visible);
}

void QtBrowserPane::BringToTop()
{
    if (view_) view_->raise();
}

void QtBrowserPane::SendToBottom()
{
    if (view_) view_->lower();
}

std::shared_ptr<ScriptObject> QtBrowserPane::Document()
{
    return PageScriptObject::DocumentOf(page_.data());
}

std::shared_ptr<BrowserPane> QtBrowserPane::MakeCopy()
{
    if (view_.isNull() || page_.isNull()) {
        return std::make_shared<QtBrowserPane>(static_cast<QWebEngineView*>(nullptr));
    }
    auto copy = std::make_shared<QtBrowserPane>(page_->profile(), view_->parentWidget());
    QWebEngineView* view = copy->View();
    view->hide();
    view->setGeometry(view_->geometry());
    view->setZoomFactor(view_->zoomFactor());
    copy->OnBeforeNavigate = OnBeforeNavigate;
    copy->OnDownloadComplete = OnDownloadComplete;
    copy->OnNewWindow = OnNewWindow;
    return copy;
}

}  // namespace platform::qt
