#pragma once
// The seller centre (myseller.): the layout service, a JSONP reply whose
// "sellerType" is followed by the full address of the seller's avatar, and
// the avatar picture itself (served on every host under /avatar/).
#include <httplib.h>

#include "market_request.h"

namespace market {

void HandleSellerCentre(const MarketRequest& request, httplib::Response& res);
bool IsAvatarPath(const std::string& path);
void HandleAvatar(const MarketRequest& request, httplib::Response& res);

}  // namespace market
