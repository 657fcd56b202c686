#pragma once
// The IM contact address (amos.): every visit is recorded (buyer from "uid",
// UTF-8; seller from "fromid" after "cntaobao", code page 936), and, when the
// market was started so, the stand-in reception window of the signed-in
// seller opens.
#include <httplib.h>

#include "im_window.h"
#include "market_request.h"

namespace market {

void HandleImContact(const MarketRequest& request, httplib::Response& res, ImReceptionWindows& windows);

}  // namespace market
