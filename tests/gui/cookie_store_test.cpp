// The browser pane and FetchPage share one cookie store: a real Qt WebEngine
// page on a profile of its own, mirrored with AttachCookieJar, against a
// loopback server that records what each side sends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkCookie>
#include <QThread>
#include <QUrl>
#include <QVariant>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../support/cookie_store_sandbox.h"
#include "../support/loopback_http_server.h"
#include "platform/browser_cookies.h"
#include "platform/cookie_jar.h"
#include "platform/qt/cookie_bridge.h"
#include "platform/text.h"
#include "web/cookies.h"
#include "web/fetch_page.h"

namespace {

using test_support::HttpRequestRecord;
using test_support::LoopbackHttpServer;
using test_support::ServedReply;

// Polls `condition`, pumping the Qt event loop between checks so WebEngine signals, script
// callbacks and cookie-store reports get delivered on this thread. A condition that already holds
// returns true at once without processing any events; otherwise it gives up and returns false once
// `milliseconds` (20000 by default) have passed.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        // Up to 20 ms of event handling, then a 5 ms sleep, so a waiting loop does not spin the
        // processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// The items of a cookie string, in any order.
std::set<std::string> Items(const std::string& cookies)
{
    std::set<std::string> items;
    // A set drops order and duplicates, so tests compare cookie strings regardless of the order
    // either side lists them in.
    for (const std::string& item : platform::Split(cookies, "; ")) items.insert(item);
    return items;
}

// Request handler for the loopback server: chooses headers and body from the request target alone.
ServedReply Reply(const HttpRequestRecord& request)
{
    ServedReply reply;
    const std::string& target = request.target;
    if (target == "/page/set") {
        // Three kinds of cookie: a host-only one, an HttpOnly one that `document.cookie` never
        // shows, and one with a Domain attribute that sibling hosts under market.localhost also
        // receive. None has Max-Age, so all three are session cookies.
        reply.headers = {{"Content-Type", "text/html"},
                         {"Set-Cookie", "pane_plain=p1; Path=/"},
                         {"Set-Cookie", "pane_http=h1; Path=/; HttpOnly"},
                         {"Set-Cookie", "pane_wide=w1; Domain=market.localhost; Path=/"}};
        reply.body = "<html><body>signed in</body></html>";
    } else if (target == "/page/remember") {
        // A "remember me" sign-in: the same cookies, kept for a day.
        reply.headers = {{"Content-Type", "text/html"},
                         {"Set-Cookie", "pane_plain=p1; Path=/; Max-Age=86400"},
                         {"Set-Cookie", "pane_http=h1; Path=/; HttpOnly; Max-Age=86400"},
                         {"Set-Cookie", "pane_wide=w1; Domain=market.localhost; Path=/; Max-Age=86400"}};
        reply.body = "<html><body>signed in</body></html>";
    } else if (target == "/page/script") {
        reply.headers = {{"Content-Type", "text/html"}};
        // This cookie is written by the page's script, not by a Set-Cookie header, so it exercises
        // the pane-to-store direction from inside the page.
        reply.body = "<html><body><script>document.cookie = 'by_script=s1; path=/';</script></body></html>";
    } else if (target == "/fetch/set") {
        // `fetched_http` is HttpOnly, which is why the pane's `document.cookie` later shows only
        // `fetched=f1`.
        reply.headers = {{"Set-Cookie", "fetched=f1; Path=/"},
                         {"Set-Cookie", "fetched_http=f2; Path=/; HttpOnly"}};
        reply.body = "set";
    } else if (target.rfind("/fetch/thread", 0) == 0) {
        // /fetch/thread<t>/<round>
        size_t slash = target.find('/', 13);
        // "/fetch/thread" is 13 characters, so the thread number runs from index 13 to the next
        // slash. Example: "/fetch/thread3/7" gives slash at 14, name "c" + "3", value "7", so the
        // reply sets "c3=7; Path=/".
        reply.headers = {{"Set-Cookie",
                          "c" + target.substr(13, slash - 13) + "=" + target.substr(slash + 1) + "; Path=/"}};
        reply.body = "ok";
    } else if (target.rfind("/echo", 0) == 0) {
        reply.headers = {{"Content-Type", "text/plain"}};
        // The body echoes the Cookie header the request carried, letting a test read what the
        // client sent straight from the fetched text.
        reply.body = request.Header("Cookie");
    } else {
        // Any other target, such as /page/blank, is a plain page that sets nothing.
        reply.headers = {{"Content-Type", "text/html"}};
        reply.body = "<html><body>page</body></html>";
    }
    return reply;
}

// Each test gets a fresh cookie-store file and a pane whose WebEngine cookie store is mirrored
// into the shared store.
class PaneCookies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fresh store file is chosen before the pane opens, so the new pane starts from an
        // empty store.
        file_ = test_support::FreshCookieStoreFile();
        OpenPane();
    }

    void TearDown() override { ClosePane(); }

    void OpenPane()
    {
        // A default-constructed QWebEngineProfile is off the record, so WebEngine keeps nothing on
        // disk and any persistence must come from the shared store.
        profile_ = std::make_unique<QWebEngineProfile>();  // off the record
        // The jar is attached before the page is created, so the page's very first load already
        // uses the mirrored store.
        platform::qt::AttachCookieJar(profile_.get());
        page_ = std::make_unique<QWebEnginePage>(profile_.get());
    }

    void ClosePane()
    {
        // The page is destroyed before its profile, since a profile must outlive the pages created
        // on it.
        page_.reset();
        profile_.reset();
    }

    std::string Url(const std::string& host, const std::string& path) const
    {
        // Different host names all reach the one loopback server on its port, but the pane and
        // FetchPage scope cookies by host.
        return "http://" + host + ":" + std::to_string(server_.Port()) + path;
    }

    bool Load(const std::string& url)
    {
        bool finished = false;
        bool ok = false;
        // Connected before `load` so a fast finish is not missed; disconnected afterwards so later
        // loads do not write into these stack variables.
        auto connection = QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [&](bool success) {
            finished = true;
            ok = success;
        });
        page_->load(QUrl(QString::fromStdString(url)));
        bool done = WaitFor([&] { return finished; });
        QObject::disconnect(connection);
        // False both on timeout and on a load that finished unsuccessfully.
        return done && ok;
    }

    std::string DocumentCookie()
    {
        bool done = false;
        std::string result;
        // runJavaScript answers asynchronously through the event loop. HttpOnly cookies are absent
        // from the result, and a timeout also returns an empty string.
        page_->runJavaScript(QStringLiteral("document.cookie"), [&](const QVariant& value) {
            result = value.toString().toStdString();
            done = true;
        });
        WaitFor([&] { return done; });
        return result;
    }

    // The Cookie header the pane sends when it loads `path` of `host` now.
    std::string PaneSends(const std::string& host, const std::string& path)
    {
        // The bracketed sentinels keep a failed load or a missing request distinguishable from a
        // request that sent no Cookie header.
        if (!Load(Url(host, path))) return "<load failed>";
        std::vector<HttpRequestRecord> requests = server_.RequestsTo(path);
        if (requests.empty()) return "<no request>";
        // The latest request to `path` is used, because retried loads inside WaitFor hit the same
        // path more than once.
        return requests.back().Header("Cookie");
    }

    bool StoreHas(const std::string& name)
    {
        // Matches by name only, across every domain in the shared store.
        for (const platform::Cookie& c : platform::StoredCookies()) {
            if (c.name == name) return true;
        }
        return false;
    }

    // Declared first, so the server is constructed before the pane and destroyed after it.
    LoopbackHttpServer server_{&Reply};
    std::string file_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEnginePage> page_;
};

TEST_F(PaneCookies, CookiesThePaneReceivesAreSentByFetchPage)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/set")));
    ASSERT_TRUE(
        WaitFor([&] { return StoreHas("pane_plain") && StoreHas("pane_http") && StoreHas("pane_wide"); }));
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/script")));
    ASSERT_TRUE(WaitFor([&] { return StoreHas("by_script"); }));

    EXPECT_EQ(Items(FetchPage(Url("a.market.localhost", "/echo/1"))),
              (std::set<std::string>{"pane_plain=p1", "pane_http=h1", "pane_wide=w1", "by_script=s1"}));
    // The cookie with the Domain attribute reaches a sibling host as well.
    EXPECT_EQ(FetchPage(Url("trade.market.localhost", "/echo/2")), "pane_wide=w1");
    // other.localhost is outside market.localhost, so FetchPage must send no marketplace cookie
    // there.
    EXPECT_EQ(FetchPage(Url("other.localhost", "/echo/3")), "");
}

TEST_F(PaneCookies, CookiesOfFetchPageRepliesReachThePane)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/blank")));
    ASSERT_EQ(FetchPage(Url("a.market.localhost", "/fetch/set")), "set");

    // The pane learns of FetchPage's cookies asynchronously, hence the wait; the streamed value
    // shows what the page saw on failure.
    ASSERT_TRUE(WaitFor([&] { return DocumentCookie() == "fetched=f1"; })) << DocumentCookie();
    EXPECT_EQ(Items(PaneSends("a.market.localhost", "/echo/pane")),
              (std::set<std::string>{"fetched=f1", "fetched_http=f2"}));
}

TEST_F(PaneCookies, AfterClearingNeitherSideSendsMarketplaceCookies)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/set")));
    // The fetched cookies are host-only for login; of the pane's cookies only the Domain one
    // reaches that host, as the next assertion expects.
    ASSERT_EQ(FetchPage(Url("login.market.localhost", "/fetch/set")), "set");
    ASSERT_TRUE(
        WaitFor([&] { return StoreHas("pane_plain") && StoreHas("pane_http") && StoreHas("pane_wide"); }));
    ASSERT_EQ(Items(PaneSends("login.market.localhost", "/echo/before")),
              (std::set<std::string>{"fetched=f1", "fetched_http=f2", "pane_wide=w1"}));
    // A cookie on an unrelated host that clearing the marketplace must leave in place.
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "foreign", "1"));

    ClearMarketplaceCookies("market.localhost");

    EXPECT_EQ(FetchPage(Url("a.market.localhost", "/echo/fetch-a")), "");
    EXPECT_EQ(FetchPage(Url("login.market.localhost", "/echo/fetch-login")), "");
    // The pane's store is told on its own thread: it may take a few events.
    EXPECT_TRUE(WaitFor([&] {
        return PaneSends("a.market.localhost", "/echo/pane-a").empty() &&
               PaneSends("login.market.localhost", "/echo/pane-login").empty();
    })) << PaneSends("a.market.localhost", "/echo/pane-a")
        << " | " << PaneSends("login.market.localhost", "/echo/pane-login");
    // Only the marketplace domain was cleared, so the pane still sends the foreign cookie.
    EXPECT_EQ(PaneSends("other.localhost", "/echo/pane-other"), "foreign=1");
}

TEST_F(PaneCookies, ConcurrentFetchPagesShareTheStoreWithThePane)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/set")));
    ASSERT_TRUE(WaitFor([&] { return StoreHas("pane_http"); }));
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    // Counts threads still running, so the main thread can keep pumping events while it waits;
    // joining straight away would block the event loop.
    std::atomic<int> running{kThreads};
    std::atomic<int> missingSignIn{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                FetchPage(Url("a.market.localhost",
                              "/fetch/thread" + std::to_string(t) + "/" + std::to_string(round)));
                // Every echo must still carry the pane's HttpOnly sign-in, however the threads'
                // writes interleave.
                if (FetchPage(Url("a.market.localhost", "/echo/t" + std::to_string(t)))
                        .find("pane_http=h1") == std::string::npos) {
                    ++missingSignIn;
                }
            }
            --running;
        });
    }
    // The user-interface thread keeps handling events meanwhile, as the
    // program's does, so the pane hears of the changes while they happen.
    WaitFor([&] { return running.load() == 0; }, 120000);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(missingSignIn.load(), 0);

    // With 10 rounds each thread's last value is "9", so the pane must show c0=9 through c7=9 plus
    // pane_plain; pane_http is HttpOnly and never appears, and other visible cookies are allowed.
    std::set<std::string> expected = {"pane_plain=p1"};
    for (int t = 0; t < kThreads; ++t)
        expected.insert("c" + std::to_string(t) + "=" + std::to_string(kRounds - 1));
    EXPECT_TRUE(WaitFor([&] {
        std::set<std::string> seen = Items(DocumentCookie());
        // Both sets are sorted, so std::includes checks that `expected` is a subset of what the
        // page shows.
        return std::includes(seen.begin(), seen.end(), expected.begin(), expected.end());
    })) << DocumentCookie();
    // The pane's reports of the changes it was told of have not set the
    // store back to older values.
    QCoreApplication::processEvents();
    for (int t = 0; t < kThreads; ++t) {
        std::string name = "c" + std::to_string(t);
        std::string value;
        for (const platform::Cookie& c : platform::StoredCookies()) {
            // If a name occurs more than once, the last match in the store wins.
            if (c.name == name) value = c.value;
        }
        EXPECT_EQ(value, std::to_string(kRounds - 1)) << name;
    }
}

TEST_F(PaneCookies, ASignInSurvivesARestart)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/remember")));
    ASSERT_TRUE(
        WaitFor([&] { return StoreHas("pane_plain") && StoreHas("pane_http") && StoreHas("pane_wide"); }));
    ClosePane();

    // A new start: the store is read from its file, the new pane seeded.
    platform::SetCookieStoreFile("");
    platform::SetCookieStoreFile(file_);
    OpenPane();
    // These cookies carried Max-Age=86400, so they are expected to come back from the file.
    EXPECT_EQ(Items(FetchPage(Url("a.market.localhost", "/echo/fetch"))),
              (std::set<std::string>{"pane_plain=p1", "pane_http=h1", "pane_wide=w1"}));
    EXPECT_EQ(Items(PaneSends("a.market.localhost", "/echo/pane")),
              (std::set<std::string>{"pane_plain=p1", "pane_http=h1", "pane_wide=w1"}));
}

TEST_F(PaneCookies, ASessionSignInIsSentForTheWholeRunButNotAfterARestart)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/set")));
    ASSERT_TRUE(
        WaitFor([&] { return StoreHas("pane_plain") && StoreHas("pane_http") && StoreHas("pane_wide"); }));
    const std::set<std::string> signIn = {"pane_plain=p1", "pane_http=h1", "pane_wide=w1"};
    EXPECT_EQ(Items(FetchPage(Url("a.market.localhost", "/echo/fetch-1"))), signIn);
    // A persistent cookie on another host serves as a control: after the restart it must be sent
    // while the session sign-in is not.
    ASSERT_TRUE(platform::InternetSetCookie("http://other.localhost", "remembered", "1; max-age=600"));
    EXPECT_EQ(Items(PaneSends("a.market.localhost", "/echo/pane-1")), signIn);
    EXPECT_EQ(Items(FetchPage(Url("a.market.localhost", "/echo/fetch-2"))), signIn);
    ClosePane();

    platform::SetCookieStoreFile(file_);
    OpenPane();
    EXPECT_EQ(FetchPage(Url("a.market.localhost", "/echo/fetch-after")), "");
    EXPECT_EQ(PaneSends("a.market.localhost", "/echo/pane-after"), "");
    EXPECT_EQ(PaneSends("other.localhost", "/echo/pane-other"), "remembered=1");
}

TEST_F(PaneCookies, ARequestRightAfterCatchingUpCarriesWhatThePaneHasJustSet)
{
    ASSERT_TRUE(Load(Url("a.market.localhost", "/page/blank")));
    // Set in the pane; its report reaches this thread only as a later event.
    profile_->cookieStore()->setCookie(QNetworkCookie("just_set", "j1"),
                                       QUrl(QString::fromStdString(Url("a.market.localhost", "/"))));

    // Called with no events processed in between, so the catch-up alone must bring `just_set` into
    // the shared store.
    platform::SyncBrowserCookies();

    EXPECT_TRUE(StoreHas("just_set"));
    EXPECT_EQ(FetchPage(Url("a.market.localhost", "/echo/after-catch-up")), "just_set=j1");
    // The catch-up's own marker never reaches the store, now or later.
    QCoreApplication::processEvents();
    // The condition is never true, so this is simply 300 ms of event handling, giving any late
    // report time to land.
    WaitFor([] { return false; }, 300);
    // After that, `just_set` must still be the only cookie in the store.
    for (const platform::Cookie& c : platform::StoredCookies()) EXPECT_EQ(c.name, "just_set");
}

}  // namespace
