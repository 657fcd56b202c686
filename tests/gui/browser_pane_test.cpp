// The browser pane on Qt WebEngine against a loopback server: the order and
// addresses of its notifications (redirect hops included), refused new
// windows, silent script dialogs, its document as a script object, copies,
// and handlers that destroy their own pane.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/loopback_http_server.h"
#include "platform/browser_pane.h"
#include "platform/qt/page_script_object.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/text.h"

namespace {

using platform::BrowserPane;
using platform::ScriptObject;
using platform::Text;
using platform::qt::QtBrowserPane;
using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

// Appears only in the /final page, so finding it in a document's markup shows that the document is
// that page.
const char kFinalMarker[] = "FINAL-PAGE-7341";

// Returns a reply whose body is the given markup, labelled as HTML in UTF-8; the status is left as
// ServedReply sets it.
ServedReply Html(const std::string& body)
{
    ServedReply reply;
    reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    reply.body = body;
    return reply;
}

// A 302 with no body, so the browser engine follows `location` on its own, and every hop is a
// separate main-frame navigation.
ServedReply Redirect(const std::string& location)
{
    ServedReply reply;
    reply.status = 302;
    reply.headers = {{"Location", location}};
    return reply;
}

// Routes on the exact target, path and query together; any other target gets a page that shows
// that target, which is what /sentinel, /cookie/echo and the /opened pages receive.
ServedReply Reply(const HttpRequestRecord& request)
{
    const std::string& target = request.target;
    // Two server redirects; the second hop's address carries an encoded "/".
    if (target == "/hop1") return Redirect("/hop2?next=%2Ffinal");
    // Matches only if the engine requests the address exactly as the first hop wrote it, with %2F
    // kept encoded; a decoded "/" would get the echo page instead and no request for /final.
    if (target == "/hop2?next=%2Ffinal") return Redirect("/final");
    // The /final page has the title "final", the marker, a link whose onclick sets the title and
    // returns false so that "#" is not followed, a link to the hops, and a form that posts to
    // them.
    if (target == "/final") {
        return Html(std::string("<!DOCTYPE html><html><head><title>final</title></head><body>"
                                "<p id=\"marker\">") +
                    kFinalMarker +
                    "</p>"
                    "<a id=\"J_Quick2Static\" href=\"#\" "
                    "onclick=\"document.title = 'clicked'; return false;\">switch</a>"
                    "<a id=\"toHops\" href=\"/hop1\">hops</a>"
                    "<form id=\"postHops\" method=\"post\" action=\"/hop1\">"
                    "<input name=\"q\" value=\"1\"></form>"
                    "</body></html>");
    }
    // Three ways of asking for a new window: window.open without features, window.open as a sized
    // popup, and a scripted click on a target="_blank" link; the handler tests expect one ask for
    // each.
    if (target == "/popups") {
        return Html(
            "<html><body><a id=\"blank\" target=\"_blank\" href=\"/opened/link\">new</a><script>"
            "window.open('/opened/open');"
            "window.open('/opened/popup', 'popup', 'width=200,height=200');"
            "document.getElementById('blank').click();"
            "</script></body></html>");
    }
    // Each dialog blocks the script until it is answered, so the title is set only once all three
    // have been answered; the second script block then raises an error by calling an undefined
    // function.
    if (target == "/noisy") {
        return Html(
            "<html><head><title>start</title></head><body><script>"
            "alert('a'); var c = confirm('b'); var p = prompt('c', 'd');"
            "document.title = 'answered:' + c + ':' + p;"
            "</script><script>noSuchFunction();</script></body></html>");
    }
    if (target == "/cookie/set") {
        ServedReply reply = Html("<html><body>set</body></html>");
        // Path=/ makes the browser send the cookie with the later request for /cookie/echo.
        reply.headers.push_back({"Set-Cookie", "shared=1; Path=/"});
        return reply;
    }
    return Html("<html><body>" + target + "</body></html>");
}

template <typename Condition>
bool WaitFor(Condition condition)
{
    // Runs the event loop until `condition` holds, for at most 20 seconds; false on timeout.
    return QTest::qWaitFor(condition, 20000);
}

// Notices of `pane` as "navigate <address>", "complete <address>" and
// "new window", each with the address the pane reports while it runs.
void RecordNotices(BrowserPane& pane, std::vector<std::string>& log)
{
    // The address is read while the notice runs, so each entry records what the pane reports at
    // that moment; the handlers hold `pane` and `log` by reference and must not outlive either.
    pane.OnBeforeNavigate = [&pane, &log] { log.push_back("navigate " + pane.Address()); };
    pane.OnDownloadComplete = [&pane, &log] { log.push_back("complete " + pane.Address()); };
    pane.OnNewWindow = [&log] {
        log.push_back("new window");
        return false;
    };
}

// Exact match of a whole entry, not a prefix.
bool Has(const std::vector<std::string>& log, const std::string& entry)
{
    for (const std::string& e : log) {
        if (e == entry) return true;
    }
    return false;
}

class BrowserPaneTest : public testing::Test {
protected:
    // The server is the first member, so it is built before the panes and destroyed after them.
    BrowserPaneTest() : server_(Reply) {}

    void SetUp() override
    {
        // Off the record: cookies and cache in memory, as the main window's.
        profile_ = std::make_unique<QWebEngineProfile>();
        // Counted after the window is shown, so any later rise in the top-level count means that a
        // popup, a new window or a dialog appeared.
        window_ = std::make_unique<QWidget>();
        window_->resize(800, 600);
        window_->show();
        topLevelsBefore_ = QApplication::topLevelWidgets().size();
    }

    // The pane goes before its parent window, then posted deferred deletions are handled so that
    // whatever the pane let go with deleteLater is gone before the profile it uses.
    void TearDown() override
    {
        pane_.reset();
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        profile_.reset();
    }

    std::shared_ptr<QtBrowserPane> MakePane()
    {
        // The pane is a child of window_ and fills it.
        auto pane = QtBrowserPane::MakeShared(profile_.get(), window_.get());
        pane->setGeometry(0, 0, 800, 600);
        pane->show();
        return pane;
    }

    std::string Url(const std::string& path) const { return server_.Base() + path; }

    // Loads `path` into pane_ and waits for its download complete; the log
    // is then cleared.
    void Load(const std::string& path)
    {
        // Cleared before navigating, so a completion of the same address left from an earlier load
        // cannot satisfy the wait; this needs RecordNotices on pane_, or the wait runs into its
        // timeout. The ASSERT only returns from Load, so the test goes on.
        log_.clear();
        pane_->Navigate(Url(path));
        ASSERT_TRUE(WaitFor([&] { return Has(log_, "complete " + Url(path)); })) << path;
        log_.clear();
    }

    LoopbackHttpServer server_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWidget> window_;
    std::shared_ptr<QtBrowserPane> pane_;
    std::vector<std::string> log_;
    qsizetype topLevelsBefore_ = 0;
};

// Each of the three ways of leaving /final goes through /hop1 → /hop2 → /final, so each should
// give three navigate notices and a single completion.
TEST_F(BrowserPaneTest, ReportsEveryHopOfAMainFrameNavigationOnceWithItsAddress)
{
    struct Case {
        const char* name;
        std::function<void(BrowserPane&)> start;  // from the loaded /final
    };
    const std::vector<Case> cases = {
        {"navigate", [this](BrowserPane& pane) { pane.Navigate(Url("/hop1")); }},
        {"link click",
         [](BrowserPane& pane) { pane.Document()->Call("getElementById", {"toHops"})->Call("click", {}); }},
        {"form post",
         [](BrowserPane& pane) {
             pane.Document()->Call("getElementById", {"postHops"})->Call("submit", {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pane for each case, so no notice of the previous case's pane can reach this
        // case's log.
        pane_ = MakePane();
        RecordNotices(*pane_, log_);
        Load("/final");

        c.start(*pane_);
        ASSERT_TRUE(WaitFor([&] { return Has(log_, "complete " + Url("/final")); }));
        // Each hop is reported once with its own address, and only the last hop completes:
        // redirects give no completion.
        const std::vector<std::string> expected = {
            "navigate " + Url("/hop1"),
            "navigate " + Url("/hop2?next=%2Ffinal"),
            "navigate " + Url("/final"),
            "complete " + Url("/final"),
        };
        EXPECT_EQ(log_, expected);
        // Outside a notice the pane reports what it shows.
        EXPECT_EQ(pane_->Address(), Url("/final"));
        // The old pane's handlers hold log_ by reference; releasing the pane here keeps them from
        // writing into the next case.
        pane_.reset();
    }
}

TEST_F(BrowserPaneTest, OpensNoNewWindowWhateverTheHandler)
{
    struct Case {
        const char* name;
        std::function<void(BrowserPane&, int&)> handle;
        int expectedAsks;
    };
    // In "no handler" OnNewWindow stays as RecordNotices set it, so `asks` must stay 0; the other
    // two cases count the three asks of /popups and differ only in their answer.
    const std::vector<Case> cases = {
        {"no handler", [](BrowserPane&, int&) {}, 0},
        {"answers false",
         [](BrowserPane& pane, int& asks) {
             pane.OnNewWindow = [&asks] {
                 ++asks;
                 return false;
             };
         },
         3},
        {"answers true",
         [](BrowserPane& pane, int& asks) {
             pane.OnNewWindow = [&asks] {
                 ++asks;
                 return true;
             };
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane_ = MakePane();
        RecordNotices(*pane_, log_);
        int asks = 0;
        c.handle(*pane_, asks);

        Load("/popups");
        ASSERT_TRUE(WaitFor([&] { return asks == c.expectedAsks; }));
        // Anything that had opened would have asked for its page by the time
        // the pane has loaded another one.
        Load("/sentinel");
        EXPECT_TRUE(server_.RequestsTo("/opened").empty());
        EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore_);
        // One web view below the window, and that is the pane itself: no second view was made for
        // a new window.
        EXPECT_EQ(window_->findChildren<QWebEngineView*>().size(), 1);
        EXPECT_EQ(pane_->Address(), Url("/sentinel"));
        pane_.reset();
        // Deletions posted by the released pane are handled now, so its view is not counted by the
        // next case's findChildren.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(BrowserPaneTest, ScriptDialogsAndErrorsShowNothing)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/noisy");
    // Every dialog was answered at once (confirm false, prompt cancelled) and
    // the script error was swallowed.
    EXPECT_EQ(pane_->Document()->GetText("title"), "answered:false:null");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore_);
}

TEST_F(BrowserPaneTest, DocumentGivesTheMarkupInsideDownloadCompleteOfAHiddenPane)
{
    pane_ = MakePane();
    // Hidden before navigating, so the document must be reachable without the pane being on the
    // screen.
    pane_->SetVisible(false);
    Text html;
    pane_->OnDownloadComplete = [this, &html] {
        std::shared_ptr<ScriptObject> element = pane_->Document()->GetObject("documentElement");
        // "outerhtml" in lower case works because names are matched without regard to case (see
        // NamesAreMatchedWithoutRegardToCase).
        html = element->GetText("outerhtml");
    };
    pane_->Navigate(Url("/final"));
    ASSERT_TRUE(WaitFor([&] { return !html.empty(); }));
    // The served markup starts with a doctype, but documentElement's outerHTML starts at "<html>";
    // rfind from 0 checks the prefix.
    EXPECT_EQ(html.rfind("<html>", 0), 0u) << html;
    EXPECT_NE(html.find(kFinalMarker), std::string::npos);
    // 7 is the length of "</html>".
    EXPECT_EQ(html.substr(html.size() - 7), "</html>");
}

// A handler that waits with messages being handled (a long pass, a message
// box) must not hold up the browser engine meanwhile.
TEST_F(BrowserPaneTest, TheBrowserKeepsWorkingWhileAHandlerWaits)
{
    pane_ = MakePane();
    struct Answer {
        bool arrived = false;
        // A QPointer, so an answer that arrives after the nested loop has ended finds it null and
        // quits nothing.
        QPointer<QEventLoop> wait;
    };
    // Shared with the script callback, so an answer arriving after the handler has returned still
    // writes into a live object.
    auto answer = std::make_shared<Answer>();
    bool handled = false;
    pane_->OnDownloadComplete = [this, answer, &handled] {
        QEventLoop wait;
        answer->wait = &wait;
        // Ends the nested loop after 10 seconds if no answer came, so the test fails on `arrived`
        // instead of hanging.
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        pane_->page()->runJavaScript(QStringLiteral("1"), [answer](const QVariant&) {
            answer->arrived = true;
            if (answer->wait) answer->wait->quit();
        });
        // Entered only when the answer has not come yet; otherwise nothing would quit the loop
        // before the 10-second timer.
        if (!answer->arrived) wait.exec();
        handled = true;
    };
    pane_->Navigate(Url("/final"));
    ASSERT_TRUE(WaitFor([&] { return handled; }));
    EXPECT_TRUE(answer->arrived);
}

// Script calls made from a queued call (as work handed to the
// user-interface thread runs) get their answers too.
TEST_F(BrowserPaneTest, ScriptCallsAnswerWhenMadeFromAQueuedCall)
{
    // Made with new and with window_ as parent, so it is deleted with the window in TearDown; none
    // of the BrowserPane handlers are set.
    QWebEngineView* view = new QtBrowserPane(profile_.get(), window_.get());
    view->setGeometry(0, 0, 800, 600);
    view->show();
    Text title;
    bool asked = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [view, &title, &asked] {
        // loadFinished can be emitted more than once; only the first one queues the call.
        if (asked) return;
        asked = true;
        // Queued on the application object, so the script call runs later from the event loop and
        // not inside the loadFinished signal.
        QMetaObject::invokeMethod(
            qApp,
            [view, &title] {
                title = platform::qt::PageScriptObject::DocumentOf(view->page())->GetText("title");
            },
            Qt::QueuedConnection);
    });
    view->setUrl(QUrl(QString::fromStdString(Url("/final"))));
    ASSERT_TRUE(WaitFor([&] { return asked; }));
    ASSERT_TRUE(WaitFor([&] { return !title.empty(); }));
    EXPECT_EQ(title, "final");
}

TEST_F(BrowserPaneTest, NamesAreMatchedWithoutRegardToCase)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/final");
    std::shared_ptr<ScriptObject> document = pane_->Document();
    // The correctly cased names give the reference text that the other spellings must match.
    const Text html = document->GetObject("documentElement")->GetText("outerHTML");
    ASSERT_NE(html.find(kFinalMarker), std::string::npos);
    for (const char* name : {"outerhtml", "OUTERHTML", "OuterHtml"}) {
        EXPECT_EQ(document->GetObject("DOCUMENTELEMENT")->GetText(name), html) << name;
    }
    for (const char* method : {"getElementById", "getelementbyid", "GETELEMENTBYID"}) {
        std::shared_ptr<ScriptObject> element = document->Call(method, {"marker"});
        ASSERT_FALSE(element->IsEmpty()) << method;
        EXPECT_EQ(element->GetText("innertext"), kFinalMarker) << method;
    }
}

TEST_F(BrowserPaneTest, ClickingAnElementRunsThePagesHandler)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/final");
    std::shared_ptr<ScriptObject> element = pane_->Document()->Call("getElementById", {"J_Quick2Static"});
    ASSERT_FALSE(element->IsEmpty());
    // The title is read straight after the call, without waiting, so the page's onclick has run by
    // the time Call returns.
    element->Call("click", {});
    EXPECT_EQ(pane_->Document()->GetText("title"), "clicked");
}

TEST_F(BrowserPaneTest, MissingThingsGiveEmptyObjectsThatDoNothing)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/final");
    std::shared_ptr<ScriptObject> document = pane_->Document();
    std::shared_ptr<ScriptObject> missing = document->Call("getElementById", {"J_Missing"});
    EXPECT_TRUE(missing->IsEmpty());
    // An empty object answers every call, property and object request with empty results, so
    // chains on it need no checks.
    EXPECT_TRUE(missing->Call("click", {})->IsEmpty());
    EXPECT_TRUE(missing->GetObject("parentNode")->IsEmpty());
    EXPECT_EQ(missing->GetText("id"), "");
    // Missing names, and a property that is text rather than an object.
    EXPECT_TRUE(document->Call("noSuchMethod", {"x"})->IsEmpty());
    EXPECT_EQ(document->GetText("noSuchProperty"), "");
    // "title" holds text, so asking for it as an object gives an empty object.
    EXPECT_TRUE(document->GetObject("title")->IsEmpty());
    // A method that throws.
    EXPECT_TRUE(document->Call("querySelector", {"[[["})->IsEmpty());
    EXPECT_EQ(document->GetText("title"), "final");
}

TEST_F(BrowserPaneTest, ObjectsOfAnEarlierDocumentReachNothingInTheNextOne)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/final");
    std::shared_ptr<ScriptObject> element = pane_->Document()->Call("getElementById", {"J_Quick2Static"});
    ASSERT_EQ(element->GetText("id"), "J_Quick2Static");

    // The same page again: a new document with an element of the same id.
    Load("/final");
    // The old element reaches nothing in the new document, although that document has an element
    // with the same id.
    EXPECT_TRUE(element->Call("click", {})->IsEmpty());
    EXPECT_EQ(element->GetText("id"), "");
    EXPECT_EQ(pane_->Document()->GetText("title"), "final");
}

TEST_F(BrowserPaneTest, CopyIsHiddenSharesTheProfileAndCarriesTheHandlers)
{
    pane_ = MakePane();
    RecordNotices(*pane_, log_);
    Load("/cookie/set");

    std::shared_ptr<BrowserPane> copy = pane_->MakeCopy();
    // A static_cast, so the ASSERT only checks that the copy exists.
    auto* copyView = static_cast<QtBrowserPane*>(copy.get());
    ASSERT_NE(copyView, nullptr);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copyView->parentWidget(), window_.get());
    EXPECT_EQ(copyView->geometry(), pane_->geometry());

    // The copied handlers are the original's: they report the original's
    // address, so the copy is recognised by its own.
    copy->Navigate(Url("/cookie/echo"));
    // RecordNotices captured the original pane, so the copy's navigation to /cookie/echo is logged
    // under /cookie/set, the original's address.
    ASSERT_TRUE(WaitFor([&] { return Has(log_, "complete " + Url("/cookie/set")); }));
    EXPECT_TRUE(Has(log_, "navigate " + Url("/cookie/set")));
    EXPECT_EQ(copy->Address(), Url("/cookie/echo"));
    const std::vector<HttpRequestRecord> echoed = server_.RequestsTo("/cookie/echo");
    ASSERT_EQ(echoed.size(), 1u);
    // The copy sends the cookie that the original received, so both panes use the same profile.
    EXPECT_EQ(echoed[0].Header("Cookie"), "shared=1");
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore_);
}

TEST_F(BrowserPaneTest, AHandlerMayDestroyItsOwnPane)
{
    std::shared_ptr<QtBrowserPane> holder = MakePane();
    const QPointer<QtBrowserPane> pane = holder.get();
    int runs = 0;
    // `holder` is captured by reference: the handler releases the test's last reference while the
    // pane is reporting the first hop.
    holder->OnBeforeNavigate = [&holder, &runs] {
        ++runs;
        holder.reset();
    };
    holder->Navigate(Url("/hop1"));
    // The QPointer follows the widget itself, which goes only when the message loop deletes it.
    ASSERT_TRUE(WaitFor([&] { return holder == nullptr; }));
    // The pane goes from the message loop. The remaining hops find no pane
    // to report to, neither until then nor after: its handler goes with it.
    ASSERT_TRUE(WaitFor([&] { return pane.isNull(); }));
    // /hop1 makes three hops, so one run shows that the handler never ran for the other two.
    EXPECT_EQ(runs, 1);
}

TEST_F(BrowserPaneTest, StacksAndShowsAsItsSiblingsAllow)
{
    pane_ = MakePane();
    auto* title = new QLabel(QStringLiteral("title bar"), window_.get());
    title->show();
    auto* status = new QLabel(QStringLiteral("status bar"), window_.get());
    status->show();
    // Qt keeps a widget's children in stacking order, bottom first, so first and last are the
    // bottom and top siblings.
    const auto children = [this] { return window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };

    pane_->SendToBottom();
    EXPECT_EQ(children().first(), pane_.get());
    pane_->BringToTop();
    EXPECT_EQ(children().last(), pane_.get());

    // Siblings kept in front stay there, in their order.
    pane_->KeepInFront({title, status});
    pane_->SendToBottom();
    pane_->BringToTop();
    const auto stacked = children();
    // The window's three children stack as pane, title, status: BringToTop stops the pane below
    // the two siblings it must keep in front.
    EXPECT_EQ(stacked.indexOf(pane_.get()), stacked.size() - 3);
    EXPECT_EQ(stacked.last(), status);

    pane_->SetVisible(false);
    EXPECT_FALSE(pane_->IsVisible());
    pane_->SetVisible(true);
    EXPECT_TRUE(pane_->IsVisible());
}

}  // namespace
