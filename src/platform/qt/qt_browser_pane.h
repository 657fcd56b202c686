#pragma once
// The web-browser pane (platform/browser_pane.h) on Qt WebEngine: a
// QWebEngineView whose page is silent and never opens a new window
// (qt_browser_pane_page.h), its page's notifications handed on in order
// (navigation_notices.h), and its document as a script object
// (page_script_object.h).
//
// Everything is used on the user-interface thread. Addresses are reported
// fully encoded ("%2F" stays "%2F"), as the pane sends them.
//
// LetPageGo discards the page (QWebEnginePage::LifecycleState::Discarded):
// the browser engine ends the page's renderer process. Such a page is never
// made active again, which would make the engine load its address anew: a
// later Navigate puts a fresh page (same profile, same text size) in its
// place, and so does a SetVisible(true), loading the address that was shown.
// A page that the engine made active again by itself (the pane shown by
// other means than SetVisible) is kept and reloads, as Qt's own discarded
// pages do.
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

#include <deque>
#include <memory>
#include <vector>

#include "platform/browser_pane.h"
#include "platform/qt/navigation_notices.h"

class QWebEngineProfile;

namespace platform::qt {

class QtBrowserPane : public QWebEngineView, public platform::BrowserPane {
public:
    // A pane on `profile` (null: the default profile), a child of `parent`.
    // A valid `firstAddress` is loaded before the page is joined to the pane
    // (its notices are watched from the start): the browser engine then
    // sends the request without first readying the pane's drawing, which it
    // does when the pane is first shown.
    QtBrowserPane(QWebEngineProfile* profile, QWidget* parent, const QUrl& firstAddress = QUrl());
    // The same, held by a shared reference: releasing the last one deletes
    // the pane later from the message loop (so a handler of the pane may
    // release it), unless its parent has deleted it already.
    static std::shared_ptr<QtBrowserPane> MakeShared(QWebEngineProfile* profile, QWidget* parent);
    ~QtBrowserPane() override;
    QtBrowserPane(const QtBrowserPane&) = delete;
    QtBrowserPane& operator=(const QtBrowserPane&) = delete;

    // Handles messages until the page's first request has left (or for
    // `limitMs` at most), so that work on this thread that follows does not
    // hold it back. Notices the page raises meanwhile are held back and
    // handed on from the message loop afterwards, in order and before any
    // later notice, so that handlers set after the wait still get them.
    void LetFirstRequestLeave(int limitMs);

    // Siblings that stay in front of the pane when it is brought to the top
    // (a drawn title bar, a status bar), in their stacking order.
    void KeepInFront(std::vector<QWidget*> siblings);

    Text Address() const override;
    void Navigate(const Text& url) override;
    bool IsVisible() const override;
    void SetVisible(bool visible) override;
    void BringToTop() override;
    void SendToBottom() override;
    // Objects taken from the document stay usable while that document is
    // shown; afterwards every call on them gives empty results.
    std::shared_ptr<ScriptObject> Document() override;
    // The copy is a sibling widget, made by MakeShared.
    std::shared_ptr<BrowserPane> MakeCopy() override;
    void LetPageGo() override;

    // True while the page has been let go and no fresh one has taken its
    // place.
    bool PageLetGo() const { return pageLetGo_; }

private:
    void Deliver(const NavigationNotices::Notice& notice);
    void DeliverNow(const NavigationNotices::Notice& notice);
    void HandOnHeldNotices();
    // Runs `handler` with Address() reporting `address`.
    void RunWithAddress(const QUrl& address, const std::function<void()>& handler);
    // Makes `page` the pane's page, watched for notices.
    void JoinPage(QWebEnginePage* page);
    // Discards the page of a hidden pane.
    void DiscardPage();
    // A fresh page in place of the one let go; the old one is deleted.
    void ReplaceLetGoPage();

    std::unique_ptr<NavigationNotices> notices_;
    // While LetFirstRequestLeave waits, and until the notices it held back
    // have been handed on.
    bool holdingNotices_ = false;
    std::deque<NavigationNotices::Notice> heldNotices_;
    std::vector<QPointer<QWidget>> keepInFront_;
    // Addresses of the notices being handled, innermost last.
    std::vector<QUrl> noticeAddresses_;
    // LetPageGo was called while a notice was being handled: the page goes
    // once no notice is.
    bool letGoPending_ = false;
    bool pageLetGo_ = false;
    // While the page is let go: the address it showed and its text size.
    QUrl letGoAddress_;
    qreal letGoZoom_ = 1.0;
    // Expires when the pane goes, so a handler may destroy its own pane.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::qt
