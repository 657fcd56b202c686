#pragma once
// The roles of the demo marketplace, told apart by the first label of the
// host a request names ("trade.market.localhost:8917" is the trade role of
// the marketplace "market.localhost:8917"), and the addresses between them.
#include <string>

namespace market {

enum class Role {
    Trade,          // trade.        sold-orders query
    Logistics,      // wuliu.        logistics detail pages
    Trace,          // trace.        trace query
    ImContact,      // amos.         IM contact address
    SellerCentre,   // myseller.     seller-centre layout, avatar
    MemberHome,     // i.            member home page
    Login,          // login.        login page
    SecurityCheck,  // sec.          security check
    ErrorPage,      // err.          error page
    TradeArchive,   // tradearchive. page after a passed security check
    Control,        // control.      control interface
    None,
};

struct HostParts {
    Role role = Role::None;
    std::string label;  // "trade"
    std::string base;   // "market.localhost:8917"
    // The domain every role shares cookies in: the base without its port.
    std::string cookieDomain;
};

HostParts ParseHost(const std::string& hostHeader);
std::string LabelOf(Role role);
// "http://" + label + "." + base + pathAndQuery.
std::string AddressOf(Role role, const std::string& base, const std::string& pathAndQuery);
// Is `address` an http address on one of this marketplace's hosts? (A
// return address must be, so that no page sends a browser elsewhere.)
bool IsMarketAddress(const std::string& address, const std::string& base);

}  // namespace market
