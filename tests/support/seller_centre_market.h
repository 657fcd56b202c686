#pragma once
// A marketplace on this machine that answers what the start of work asks
// before its order passes: the seller centre's layout with the seller's
// avatar address, and the avatar. Every other request gets an empty page
// (the order passes then find nothing). The seller centre names the avatar
// only to a request that carries `signInCookie`, when one is given, as the
// real one does only for a signed-in seller. While it lives, the program's
// endpoint table points at it.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/loopback_http_server.h"
#include "web/endpoints.h"

namespace test_support {

class SellerCentreMarket {
public:
    explicit SellerCentreMarket(std::string signInCookie = std::string())
        : signInCookie_(std::move(signInCookie)),
          server_([this](const HttpRequestRecord& r) { return Reply(r); })
    {
        ::setenv("DORVAN_MARKETPLACE", Base().c_str(), 1);
        ReloadMarketplaceSetting();
    }
    ~SellerCentreMarket()
    {
        ::unsetenv("DORVAN_MARKETPLACE");
        ReloadMarketplaceSetting();
    }
    SellerCentreMarket(const SellerCentreMarket&) = delete;
    SellerCentreMarket& operator=(const SellerCentreMarket&) = delete;

    std::string Base() const { return "http://market.localhost:" + std::to_string(server_.Port()); }
    // The seller-centre requests so far, and the Cookie header of each.
    std::vector<std::string> SellerCentreCookies() const
    {
        std::vector<std::string> cookies;
        for (const HttpRequestRecord& r : server_.RequestsTo("/ajaxProxy.do"))
            cookies.push_back(r.Header("Cookie"));
        return cookies;
    }

private:
    ServedReply Reply(const HttpRequestRecord& request) const
    {
        ServedReply reply;
        if (request.target.rfind("/ajaxProxy.do", 0) == 0) {
            const bool signedIn =
                signInCookie_.empty() || request.Header("Cookie").find(signInCookie_) != std::string::npos;
            reply.body =
                signedIn ? "seller_layout({\"sellerType\":\"C\",\"avatar\":\"" + Base() + "/avatar.png\"})"
                         : "seller_layout({\"sellerType\":\"C\"})";
        } else if (request.target == "/avatar.png") {
            reply.headers = {{"Content-Type", "image/png"}};
            reply.body = "not really a picture";
        }
        return reply;
    }

    std::string signInCookie_;
    LoopbackHttpServer server_;
};

}  // namespace test_support
