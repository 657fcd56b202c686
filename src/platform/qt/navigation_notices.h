#pragma once
// Watches one page for the notifications of a browser pane and hands them on
// one at a time, in the order the page met them, from the message loop
// rather than from inside the browser engine's own calls (so a handler may
// hide, move or destroy its pane, or wait with messages being handled).
//
// Sources:
// - QWebEnginePage::navigationRequested, for every navigation of the main
//   frame, server and client redirects included (Qt 6.4 asks again for each
//   redirect hop). It is raised on the user-interface thread before the
//   request for that address leaves.
// - A URL request interceptor on the page, watching main-frame requests, as a
//   safety net: a main-frame request whose address was not announced by
//   navigationRequested is reported from there. Announced addresses are
//   remembered until their request passes, so no navigation is reported
//   twice. Qt 6 calls a page's interceptor on the user-interface thread,
//   right after navigationRequested for the same hop; were it called from
//   another thread, its report would be queued and could come after notices
//   the page met later.
// - loadFinished of the main frame, when the load succeeded: download
//   complete. A load that failed or was abandoned for another navigation
//   gives no notice.
// - newWindowRequested: a page asked for a new window. The request is never
//   opened, which refuses it; the notice follows in order.
//
// Every notice is queued the moment the page raises it, and a timer hands the
// queue on, so a notice is always handed on after every notice the page
// raised before it; it reaches the receiver a little after the page went on
// (the navigation has already left, and is never held back by the receiver).
// A receiver that waits with messages being handled gets the notices that
// follow nested inside its own.
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <functional>

class QWebEnginePage;

namespace platform::qt {

class NavigationNotices : public QObject {
public:
    enum class Kind { BeforeNavigate, DownloadComplete, NewWindow };
    struct Notice {
        Kind kind;
        QUrl address;  // the address navigated to, loaded, or asked for
    };
    using Receiver = std::function<void(const Notice&)>;

    // Watches `page` (which stays its owner's) until destroyed. Only one
    // watcher per page: it installs the page's URL request interceptor.
    NavigationNotices(QWebEnginePage* page, Receiver receiver);
    ~NavigationNotices() override;
    NavigationNotices(const NavigationNotices&) = delete;
    NavigationNotices& operator=(const NavigationNotices&) = delete;

    // Called by the interceptor for a request of the main frame.
    void OnMainFrameRequest(const QUrl& address);

private:
    void OnNavigationRequested(const QUrl& address, bool isMainFrame);
    void Enqueue(Kind kind, const QUrl& address);
    void HandOn();

    QPointer<QWebEnginePage> page_;
    Receiver receiver_;
    std::deque<Notice> waiting_;
    // Addresses announced by navigationRequested whose request has not yet
    // passed the interceptor (oldest first, a few at most).
    std::deque<QUrl> announced_;
    bool handOnScheduled_ = false;
};

}  // namespace platform::qt
