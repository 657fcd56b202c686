#include "seller_centre.h"

#include "json_text.h"
#include "png_picture.h"
#include "replies.h"
#include "signin_pages.h"

namespace market {
namespace {}  // namespace

void HandleSellerCentre(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/ajaxProxy.do") return ReplyNotFound(res);
    const auto account = request.SignedInAccount();
    if (!account) return RedirectToLogin(request, res);
    const auto& nick = request.market.NickOf(*account);
    platform::Text json = "{\"success\":true,\"data\":{\"user\":{\"nick\":" + JsonQuoted(nick) +
                          ",\"shopName\":" + JsonQuoted(nick) +
                          ",\"sellerType\":\"C\",\"avatar\":" + JsonQuoted(AvatarAddress(request.host.base)) +
                          ",\"creditLevel\":5},\"menus\":[]}}";
    ReplyScript(res, CallbackName(request.Param("callback"), "seller_layout") + "(" + json + ")");
}

bool IsAvatarPath(const std::string& path)
{
    return path.rfind("/avatar/", 0) == 0;
}

void HandleAvatar(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/avatar/seller.png") return ReplyNotFound(res);
    res.set_content(AvatarPng(request.market.Options().seed), "image/png");
}

}  // namespace market
