#pragma once
// The marketplace endpoints, one per role: each role's host name, its fixed
// scheme, path and query, and the two forms the program needs them in (an
// address to request or open, and a marker to find in a browser address).
//
// The host names are the marketplace's own. When the environment variable
// DORVAN_MARKETPLACE names a test marketplace (for example
// "http://market.localhost:8917"), every role is served there instead, on a
// sub-host of its own ("trade.market.localhost:8917", …) over that scheme,
// and the cookie domain becomes that host without its port.
#include "platform/text.h"

enum class EndpointRole {
    Trade,
    Logistics,
    Trace,
    ImContact,
    SellerCentre,
    MemberHome,
    Login,
    SecurityCheck,
    ErrorPage,
    TradeArchive,
};

platform::Text TradeHost();
platform::Text LogisticsHost();
platform::Text TraceHost();
platform::Text ImContactHost();
platform::Text SellerCentreHost();
platform::Text MemberHomeHost();
platform::Text LoginHost();
platform::Text SecurityCheckHost();
platform::Text ErrorPageHost();
platform::Text TradeArchiveHost();
platform::Text CookieDomain();

platform::Text HostOfRole(EndpointRole role);
// The role's fixed path and query ("/my_taobao.htm", "…&orderCode=").
platform::Text FixedTextOfRole(EndpointRole role);
// "https://" + host + fixed text: the address to request or open, to which
// the caller appends its value.
platform::Text EndpointAddress(EndpointRole role);
// Host + fixed text: what a browser address is searched for.
platform::Text EndpointMarker(EndpointRole role);
// True when `address` holds the role's marker anywhere (case-sensitive).
bool AddressHasMarker(const platform::Text& address, EndpointRole role);

// Reads DORVAN_MARKETPLACE again (tests change it between cases).
void ReloadMarketplaceSetting();
