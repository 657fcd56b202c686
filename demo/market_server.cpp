#include "market_server.h"

#include <csignal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include <httplib.h>

#include "connection_reset.h"
#include "control.h"
#include "im_contact.h"
#include "im_window.h"
#include "logged_reply.h"
#include "logistics_pages.h"
#include "market_request.h"
#include "replies.h"
#include "seller_centre.h"
#include "signin_pages.h"
#include "sold_orders.h"
#include "trace_service.h"

namespace market {
namespace {

// The request this thread serves: when it arrived, and whether its log
// line is taken care of (control requests are not logged).
struct ServedRequest {
    std::chrono::system_clock::time_point arrived{};
    bool logged = false;
};
thread_local ServedRequest served;

}  // namespace

struct MarketServer::Impl {
    explicit Impl(const MarketOptions& options)
        : options(options), market(options), faults(options.seed), log(options.logPath)
    {
        for (const auto& setting : options.faults) {
            std::string endpoint;
            FaultRule rule;
            if (ParseFaultSetting(setting, endpoint, rule)) faults.Set(endpoint, rule);
        }
    }

    void Serve(const httplib::Request& req, httplib::Response& res);
    void ServeRole(const MarketRequest& request, httplib::Response& res);
    void RunClock();

    MarketOptions options;
    Market market;
    FaultTable faults;
    RequestLog log;
    ImReceptionWindows imWindows;
    httplib::Server server;
    std::thread serverThread;
    // Set once the server thread has made its pool of threads (just after
    // the server reports that it runs).
    std::atomic<bool> poolMade{false};
    std::thread clockThread;
    std::mutex clockMutex;
    std::condition_variable clockWake;
    bool clockStop = false;
    std::atomic<bool> stopRequested{false};
    int port = -1;
};

void MarketServer::Impl::ServeRole(const MarketRequest& request, httplib::Response& res)
{
    if (IsAvatarPath(request.path)) return HandleAvatar(request, res);
    switch (request.host.role) {
    case Role::Trade: return HandleSoldOrders(request, res);
    case Role::Logistics: return HandleLogisticsDetail(request, res);
    case Role::Trace: return HandleTrace(request, res);
    case Role::ImContact: return HandleImContact(request, res, imWindows);
    case Role::SellerCentre: return HandleSellerCentre(request, res);
    case Role::MemberHome: return HandleMemberHome(request, res);
    case Role::Login: return HandleLogin(request, res);
    case Role::SecurityCheck: return HandleSecurityCheck(request, res);
    case Role::ErrorPage: return HandleErrorPage(request, res);
    case Role::TradeArchive: return HandleTradeArchive(request, res);
    case Role::Control:
    case Role::None: break;
    }
    ReplyNotFound(res);
}

void MarketServer::Impl::Serve(const httplib::Request& req, httplib::Response& res)
{
    served.logged = true;
    if (IsControlRequest(req)) {
        ControlContext context{market, faults, log, [this] { stopRequested = true; }, port};
        return HandleControl(req, res, context);
    }
    MarketRequest request = MakeMarketRequest(req, market);
    const std::string role = IsAvatarPath(request.path) ? "avatar" : request.host.label;
    // A page of the sold-orders list may meet faults of its own.
    const std::string page = request.host.role == Role::Trade
                                 ? role + "@" + request.Field("orderStatus") + "-" + request.Field("pageNum")
                                 : std::string();
    FaultDecision fault = faults.Decide(role, page);
    const std::string faultName = fault.fault ? FaultKindName(fault.kind) : std::string();
    LoggedRequest entry = LogEntryOf(req, served.arrived, 0, role, faultName);
    if (fault.fault) {
        switch (fault.kind) {
        case FaultKind::Delay: std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs)); break;
        case FaultKind::Reset:
            entry.finished = std::chrono::system_clock::now();
            log.Append(entry);
            ResetConnection(req.local_port, req.remote_port);
            return;
        case FaultKind::Http500: ReplyServerError(res); return SendLogged(res, entry, log);
        case FaultKind::SignedOut: RedirectToLogin(request, res); return SendLogged(res, entry, log);
        case FaultKind::Truncate:
        case FaultKind::Garbage:
        case FaultKind::Utf8: break;
        }
    }
    ServeRole(request, res);
    if (fault.fault && fault.kind == FaultKind::Truncate)
        return SendCutShort(res, TruncatedBody(res.body, fault.salt).size(), entry, log);
    if (fault.fault && fault.kind == FaultKind::Garbage) res.body = GarbageBody(res.body.size(), fault.salt);
    if (fault.fault && fault.kind == FaultKind::Utf8) {
        res.body = Utf8Body(res.body);
        if (res.has_header("Content-Type")) {
            const std::string type = Utf8ContentType(res.get_header_value("Content-Type"));
            res.headers.erase("Content-Type");
            res.set_header("Content-Type", type);
        }
    }
    SendLogged(res, entry, log);
}

void MarketServer::Impl::RunClock()
{
    std::unique_lock<std::mutex> lock(clockMutex);
    const auto pace = std::chrono::milliseconds(static_cast<long long>(options.paceSeconds * 1000));
    while (!clockWake.wait_for(lock, pace, [&] { return clockStop; })) market.Tick();
}

MarketServer::MarketServer(const MarketOptions& options) : impl_(std::make_unique<Impl>(options)) {}

MarketServer::~MarketServer()
{
    Stop();
}

int MarketServer::Start()
{
    Impl& impl = *impl_;
    if (impl.serverThread.joinable()) return impl.port;
    std::signal(SIGPIPE, SIG_IGN);

    // Browsers keep several connections per host open; every open connection
    // holds a thread of the pool.
    impl.server.new_task_queue = [&impl] {
        auto* pool = new httplib::ThreadPool(32);
        impl.poolMade = true;
        return pool;
    };
    impl.server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        served = ServedRequest{};
        served.arrived = std::chrono::system_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto serve = [&impl](const httplib::Request& req, httplib::Response& res) {
        try {
            impl.Serve(req, res);
        } catch (...) {
            served.logged = false;  // the server's logger writes the line
            res.body.clear();
            ReplyServerError(res);
        }
    };
    impl.server.Get(".*", serve);
    impl.server.Post(".*", serve);
    // Requests the server answers itself (other methods, unreadable
    // requests) are logged when their reply has gone out.
    impl.server.set_logger([&impl](const httplib::Request& req, const httplib::Response& res) {
        ServedRequest request = served;
        served = ServedRequest{};
        if (request.logged) return;
        LoggedRequest entry = LogEntryOf(req, request.arrived, res.status, std::string(), std::string());
        entry.finished = std::chrono::system_clock::now();
        impl.log.Append(entry);
    });

    impl.port = impl.options.port == 0
                    ? impl.server.bind_to_any_port("127.0.0.1")
                    : (impl.server.bind_to_port("127.0.0.1", impl.options.port) ? impl.options.port : -1);
    if (impl.port <= 0) return impl.port = -1;
    impl.poolMade = false;
    impl.serverThread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // The server can only be stopped once it runs; connections made before
    // that wait in the listening socket's queue. Waiting for the pool as well
    // leaves the process with the threads it keeps when Start returns.
    for (int i = 0; i < 5000 && !(impl.server.is_running() && impl.poolMade); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (impl.options.paceSeconds > 0) {
        impl.clockStop = false;
        impl.clockThread = std::thread([&impl] { impl.RunClock(); });
    }
    return impl.port;
}

void MarketServer::Stop()
{
    Impl& impl = *impl_;
    {
        std::lock_guard<std::mutex> guard(impl.clockMutex);
        impl.clockStop = true;
    }
    impl.clockWake.notify_all();
    if (impl.clockThread.joinable()) impl.clockThread.join();
    impl.server.stop();
    if (impl.serverThread.joinable()) impl.serverThread.join();
    impl.imWindows.CloseAll();
}

bool MarketServer::StopRequested() const
{
    return impl_->stopRequested;
}
int MarketServer::Port() const
{
    return impl_->port;
}
Market& MarketServer::GetMarket()
{
    return impl_->market;
}
FaultTable& MarketServer::Faults()
{
    return impl_->faults;
}
RequestLog& MarketServer::Log()
{
    return impl_->log;
}

}  // namespace market
