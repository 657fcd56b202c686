#pragma once
// The pages a browser passes on its way to signing in: the member home page
// (i.), the login page (login.), the security check (sec.), the archived
// trade page that follows a passed check (tradearchive.) and the error page
// (err.).
#include <httplib.h>

#include "market_request.h"

namespace market {

void HandleMemberHome(const MarketRequest& request, httplib::Response& res);
void HandleLogin(const MarketRequest& request, httplib::Response& res);
void HandleSecurityCheck(const MarketRequest& request, httplib::Response& res);
void HandleTradeArchive(const MarketRequest& request, httplib::Response& res);
void HandleErrorPage(const MarketRequest& request, httplib::Response& res);

// The avatar picture's address, which the member home page and the seller
// centre name.
std::string AvatarAddress(const std::string& base);

}  // namespace market
