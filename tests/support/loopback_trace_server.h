#pragma once
// The marketplace's trace service for widget tests, served on 127.0.0.1 by a
// LoopbackHttpServer: every "/call/query_trace.do" request gets the reply
// set last (bytes as sent, code page 936, "text/javascript; charset=GBK"),
// any other address 404. ServeAsMarketplace() makes the program's
// marketplace setting point at it until the server goes.
//
// Threading: SetReply and the request reads may be called from any thread;
// the server answers on threads of its own.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "loopback_http_server.h"
#include "scoped_marketplace.h"

namespace test_support {

class LoopbackTraceServer {
public:
    static constexpr const char* kTracePath = "/call/query_trace.do";

    // 0 when the server could not listen.
    int Port() const { return server_.Port(); }

    // Points the program's marketplace at this server (host names under
    // "market.localhost" with its port) for as long as the server lives;
    // what was there before comes back with it.
    void ServeAsMarketplace() { marketplace_.emplace(server_.MarketplaceAddress().c_str()); }

    // `bytes` answers every trace request from now on.
    void SetReply(const std::string& bytes)
    {
        std::lock_guard<std::mutex> hold(replyMutex_);
        reply_ = bytes;
    }

    // The trace requests received so far, in order.
    std::vector<HttpRequestRecord> TraceRequests() const { return server_.RequestsTo(kTracePath); }

private:
    ServedReply Answer(const HttpRequestRecord& request)
    {
        ServedReply reply;
        if (request.target.rfind(kTracePath, 0) != 0) {
            reply.status = 404;
            return reply;
        }
        std::lock_guard<std::mutex> hold(replyMutex_);
        reply.headers = {{"Content-Type", "text/javascript; charset=GBK"}};
        reply.body = reply_;
        return reply;
    }

    std::mutex replyMutex_;
    std::string reply_;
    LoopbackHttpServer server_{[this](const HttpRequestRecord& request) { return Answer(request); }};
    // Set after the server, and so put back before it stops.
    std::optional<ScopedMarketplace> marketplace_;
};

}  // namespace test_support
