#pragma once
// What every handler of a marketplace role gets: the request as the HTTP
// server read it, its host split into role and marketplace, its raw path and
// query, the decoded query and form values, and the market.
#include <map>
#include <optional>
#include <string>

#include <httplib.h>

#include "market.h"
#include "market_hosts.h"
#include "url_text.h"

namespace market {

struct MarketRequest {
    const httplib::Request& http;
    HostParts host;
    std::string path;                           // as sent, before "?"
    std::string query;                          // as sent, after "?"
    std::map<std::string, std::string> params;  // decoded query values (bytes)
    std::map<std::string, std::string> form;    // decoded form body values (bytes)
    Market& market;

    std::string Param(const std::string& name) const { return market::ValueOf(params, name); }
    std::string Field(const std::string& name) const { return market::ValueOf(form, name); }
    std::string CookieHeader() const { return http.get_header_value("Cookie"); }
    bool SignedIn() const { return market.IsSignedIn(CookieHeader()); }
    // The account whose session the request carries; none without a sign-in.
    std::optional<Account> SignedInAccount() const { return market.AccountOf(CookieHeader()); }
    bool IsPost() const { return http.method == "POST"; }
};

MarketRequest MakeMarketRequest(const httplib::Request& http, Market& market);

}  // namespace market
