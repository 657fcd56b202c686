#pragma once
// A marketplace on this machine that answers what the start of work asks
// before its order passes: the seller centre's layout with the seller's
// avatar address, and the avatar. Every other request gets an empty page
// (the order passes then find nothing). The seller centre names the avatar
// only to a request that carries `signInCookie`, when one is given, as the
// real one does only for a signed-in seller. While it lives, the program's
// endpoint table points at it.
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/scoped_marketplace.h"

namespace test_support {

// A member home page that shows the seller "me": what the start of work is
// handed once the seller has signed in.
inline const platform::Text kMemberHomeOfSellerMe =
    platform::GbkFromUtf8("编辑资料</span><img src=\"//a/b.png\"><input value=\"me\"><input value=\"x\">");

class SellerCentreMarket {
public:
    explicit SellerCentreMarket(std::string signInCookie = std::string())
        : signInCookie_(std::move(signInCookie)),
          server_([this](const HttpRequestRecord& r) { return Reply(r); }),
          marketplace_(server_.MarketplaceAddress().c_str())
    {}
    SellerCentreMarket(const SellerCentreMarket&) = delete;
    SellerCentreMarket& operator=(const SellerCentreMarket&) = delete;

    std::string Base() const { return server_.MarketplaceAddress(); }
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
    // After the server: the program's marketplace until the server stops.
    ScopedMarketplace marketplace_;
};

}  // namespace test_support
