// A hidden browser pane that lets its page go (LetPageGo) against a
// loopback server: the page's renderer process ends and its scripts stop,
// the pane keeps its address and raises no notification, the next
// navigation starts from a fresh page without loading the old address
// again, a pane shown again loads its address afresh, the text size and the
// profile's cookies stay, and a pane let go while a notification is handled
// keeps its page until that handling is done.
#include <gtest/gtest.h>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWidget>

#include <signal.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/loopback_http_server.h"
#include "platform/browser_pane.h"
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

constexpr double kTextSize = 1.25;

ServedReply Html(const std::string& body)
{
    ServedReply reply;
    reply.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    reply.body = body;
    return reply;
}

ServedReply Reply(const HttpRequestRecord& request)
{
    const std::string& target = request.target;
    // A page whose script keeps asking the server, as a page's keep-alive
    // would.
    if (target == "/ticking") {
        return Html(
            "<html><head><title>ticking</title></head><body><script>"
            "setInterval(function () { fetch('/tick?' + Date.now()); }, 200);"
            "</script></body></html>");
    }
    if (target.rfind("/tick?", 0) == 0) return Html("tick");
    if (target == "/cookie/set") {
        ServedReply reply = Html("<html><body>set</body></html>");
        reply.headers.push_back({"Set-Cookie", "kept=1; Path=/"});
        return reply;
    }
    return Html("<html><head><title>" + target + "</title></head><body>" + target + "</body></html>");
}

template <typename Condition>
bool WaitFor(Condition condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// True once the process has ended (gone, or a zombie not yet reaped).
bool ProcessEnded(qint64 pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || text.compare(close + 2, 1, "Z") == 0;
}

class BrowserPaneLetGoTest : public testing::Test {
protected:
    BrowserPaneLetGoTest() : server_(Reply) {}

    void SetUp() override
    {
        profile_ = std::make_unique<QWebEngineProfile>();
        window_ = std::make_unique<QWidget>();
        window_->resize(800, 600);
        window_->show();
        pane_ = QtBrowserPane::MakeShared(profile_.get(), window_.get());
        pane_->setGeometry(0, 0, 800, 600);
        pane_->setZoomFactor(kTextSize);
        pane_->show();
        Record(*pane_);
    }

    void TearDown() override
    {
        pane_.reset();
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        profile_.reset();
    }

    void Record(BrowserPane& pane)
    {
        pane.OnBeforeNavigate = [this, &pane] { log_.push_back("navigate " + pane.Address()); };
        pane.OnDownloadComplete = [this, &pane] { log_.push_back("complete " + pane.Address()); };
    }

    std::string Url(const std::string& path) const { return server_.Base() + path; }

    bool Logged(const std::string& entry) const
    {
        for (const std::string& e : log_) {
            if (e == entry) return true;
        }
        return false;
    }

    // Loads `path`, waits for its download complete and clears the log.
    void Load(const std::string& path)
    {
        log_.clear();
        pane_->Navigate(Url(path));
        ASSERT_TRUE(WaitFor([&] { return Logged("complete " + Url(path)); })) << path;
        log_.clear();
    }

    // Hides the pane and lets its page go; waits for its renderer's end.
    void HideAndLetGo()
    {
        const qint64 renderer = pane_->page()->renderProcessPid();
        ASSERT_GT(renderer, 0);
        pane_->SetVisible(false);
        pane_->LetPageGo();
        ASSERT_TRUE(pane_->PageLetGo());
        ASSERT_TRUE(WaitFor([&] { return ProcessEnded(renderer); }))
            << "the renderer " << renderer << " lives on";
    }

    LoopbackHttpServer server_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWidget> window_;
    std::shared_ptr<QtBrowserPane> pane_;
    std::vector<std::string> log_;
};

TEST_F(BrowserPaneLetGoTest, AHiddenPaneLetGoEndsItsRendererAndRunsNothingOfItsPage)
{
    Load("/ticking");
    ASSERT_TRUE(WaitFor([&] { return server_.RequestsTo("/tick?").size() >= 3u; }));
    HideAndLetGo();

    // The page's script has stopped asking (requests already under way may
    // still arrive at first), and the pane says nothing.
    QTest::qWait(500);
    const size_t ticks = server_.RequestsTo("/tick?").size();
    QTest::qWait(1500);
    EXPECT_EQ(server_.RequestsTo("/tick?").size(), ticks);
    EXPECT_TRUE(log_.empty());
    // It still tells the address it showed, also to Qt's own questions;
    // there is no document.
    EXPECT_EQ(pane_->Address(), Url("/ticking"));
    EXPECT_EQ(pane_->url(), QUrl(QString::fromStdString(Url("/ticking"))));
    EXPECT_TRUE(pane_->Document()->IsEmpty());
    EXPECT_FALSE(pane_->IsVisible());
}

TEST_F(BrowserPaneLetGoTest, TheNextNavigationStartsFreshWithoutLoadingTheOldAddressAgain)
{
    Load("/cookie/set");
    Load("/first");
    HideAndLetGo();

    pane_->Navigate(Url("/second"));
    ASSERT_TRUE(WaitFor([&] { return Logged("complete " + Url("/second")); }));
    EXPECT_FALSE(pane_->PageLetGo());
    EXPECT_EQ(log_, (std::vector<std::string>{"navigate " + Url("/second"), "complete " + Url("/second")}));
    EXPECT_EQ(server_.RequestsTo("/first").size(), 1u);
    // Same profile (its cookies), same text size; a working document.
    const std::vector<HttpRequestRecord> second = server_.RequestsTo("/second");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Header("Cookie"), "kept=1");
    EXPECT_DOUBLE_EQ(pane_->zoomFactor(), kTextSize);
    EXPECT_EQ(pane_->Document()->GetText("title"), "/second");
    EXPECT_EQ(pane_->Address(), Url("/second"));
}

TEST_F(BrowserPaneLetGoTest, APaneShownAgainLoadsTheAddressItShowedAfresh)
{
    Load("/first");
    HideAndLetGo();

    pane_->SetVisible(true);
    EXPECT_TRUE(pane_->IsVisible());
    ASSERT_TRUE(WaitFor([&] { return Logged("complete " + Url("/first")); }));
    EXPECT_EQ(log_, (std::vector<std::string>{"navigate " + Url("/first"), "complete " + Url("/first")}));
    EXPECT_EQ(server_.RequestsTo("/first").size(), 2u);
    EXPECT_DOUBLE_EQ(pane_->zoomFactor(), kTextSize);
    EXPECT_EQ(pane_->Document()->GetText("title"), "/first");
}

TEST_F(BrowserPaneLetGoTest, AShownPaneKeepsItsPage)
{
    Load("/first");
    pane_->LetPageGo();
    EXPECT_FALSE(pane_->PageLetGo());
    EXPECT_EQ(pane_->Document()->GetText("title"), "/first");
}

TEST_F(BrowserPaneLetGoTest, LetGoWhileANotificationIsHandledThePageGoesOnceItIsDone)
{
    Text titleAfterLetGo;
    bool letGoInside = true;
    pane_->OnDownloadComplete = [&] {
        pane_->SetVisible(false);
        pane_->LetPageGo();
        // The handler still reads the page it was told about.
        titleAfterLetGo = pane_->Document()->GetText("title");
        letGoInside = pane_->PageLetGo();
    };
    pane_->Navigate(Url("/first"));
    ASSERT_TRUE(WaitFor([&] { return !titleAfterLetGo.empty(); }));
    EXPECT_EQ(titleAfterLetGo, "/first");
    EXPECT_FALSE(letGoInside);
    EXPECT_TRUE(pane_->PageLetGo());
    EXPECT_EQ(pane_->Address(), Url("/first"));
}

TEST_F(BrowserPaneLetGoTest, ANavigationBeforeThePageWentKeepsIt)
{
    bool navigated = false;
    pane_->OnDownloadComplete = [&] {
        if (navigated) return;
        navigated = true;
        pane_->SetVisible(false);
        pane_->LetPageGo();
        pane_->Navigate(Url("/second"));
    };
    pane_->OnBeforeNavigate = [this] { log_.push_back("navigate " + pane_->Address()); };
    pane_->Navigate(Url("/first"));
    ASSERT_TRUE(WaitFor([&] { return server_.RequestsTo("/second").size() == 1u; }));
    EXPECT_FALSE(pane_->PageLetGo());
    ASSERT_TRUE(WaitFor([&] { return pane_->Address() == Url("/second"); }));
}

TEST_F(BrowserPaneLetGoTest, ACopyOfAPaneLetGoHasItsTextSizeAndNavigates)
{
    Load("/cookie/set");
    HideAndLetGo();

    std::shared_ptr<BrowserPane> copy = pane_->MakeCopy();
    auto* copyView = static_cast<QtBrowserPane*>(copy.get());
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_DOUBLE_EQ(copyView->zoomFactor(), kTextSize);
    copy->Navigate(Url("/copy"));
    ASSERT_TRUE(
        WaitFor([&] { return copy->Address() == Url("/copy") && !server_.RequestsTo("/copy").empty(); }));
    EXPECT_EQ(server_.RequestsTo("/copy")[0].Header("Cookie"), "kept=1");
    // The copy carries the original's handlers, which report the original's
    // address: the page let go raised nothing.
    EXPECT_TRUE(pane_->PageLetGo());
    EXPECT_EQ(pane_->Address(), Url("/cookie/set"));
}

}  // namespace
