#pragma once
// The web-browser pane on Qt WebEngine (platform/browser_pane.h): a
// QWebEngineView, its page's notifications handed on in order
// (navigation_notices.h), and its document as a script object
// (page_script_object.h).
//
// The pane watches the page its view has when the pane is made; one pane per
// view. Everything is used on the user-interface thread. Addresses are
// reported fully encoded ("%2F" stays "%2F"), as the pane sends them.
#include <QPointer>
#include <QUrl>

#include <memory>
#include <vector>

#include "platform/browser_pane.h"
#include "platform/qt/navigation_notices.h"

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace platform::qt {

class QtBrowserPane : public platform::BrowserPane {
public:
    // A view whose page is silent and never opens a new window
    // (BrowserPanePage), on `profile` (null: the default profile), a child
    // of `parent`. The caller owns it as it owns any widget.
    static QWebEngineView* CreateView(QWebEngineProfile* profile, QWidget* parent);

    // Watches `view`, which stays its owner's and may go before the pane
    // (the pane then has an empty address and does nothing). Give it a view
    // made by CreateView, or one whose page is as silent: dialogs and new
    // windows are the page's own behaviour. A null view makes a pane that
    // does nothing.
    explicit QtBrowserPane(QWebEngineView* view);
    // Makes a view of its own with CreateView and owns it.
    QtBrowserPane(QWebEngineProfile* profile, QWidget* parent);
    ~QtBrowserPane() override;
    QtBrowserPane(const QtBrowserPane&) = delete;
    QtBrowserPane& operator=(const QtBrowserPane&) = delete;

    QWebEngineView* View() const { return view_.data(); }

    Text Address() const override;
    void Navigate(const Text& url) override;
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    void BringToTop() override;
    void SendToBottom() override;
    // Objects taken from the document stay usable while that document is
    // shown; afterwards every call on them gives empty results.
    std::shared_ptr<ScriptObject> Document() override;
    std::shared_ptr<BrowserPane> MakeCopy() override;

private:
    void Watch();
    void Deliver(const NavigationNotices::Notice& notice);
    // Runs `handler` with Address() reporting `address`.
    void RunWithAddress(const QUrl& address, const std::function<void()>& handler);

    QPointer<QWebEngineView> view_;
    QPointer<QWebEnginePage> page_;
    bool ownsView_ = false;
    std::unique_ptr<NavigationNotices> notices_;
    // Addresses of the notices being handled, innermost last.
    std::vector<QUrl> noticeAddresses_;
    // Expires when the pane goes, so a handler may destroy its own pane.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::qt
