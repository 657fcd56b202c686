#include "signin_pages.h"

#include "json_text.h"
#include "replies.h"
#include "sessions.h"
#include "signin_page_texts.h"
#include "url_text.h"

namespace market {
namespace {

using platform::ReplaceAll;
using platform::Text;

const char* kLoginPath = "/member/login.jhtml";
const char* kSecurityCheckPath = "/query.htm";

Text Fill(Text page, std::initializer_list<std::pair<const char*, Text>> values)
{
    for (const auto& [name, value] : values) page = ReplaceAll(page, std::string("{{") + name + "}}", value);
    return page;
}

void SetSessionCookies(const MarketRequest& request, httplib::Response& res, const SessionCookies& cookies)
{
    const long long keep = request.market.Options().rememberSignIn ? kRememberedSignInSeconds : 0;
    for (const auto& value : SetCookieValues(cookies, request.host.cookieDomain, keep))
        res.set_header("Set-Cookie", value);
}

void ReplyLoginPage(const MarketRequest& request, httplib::Response& res, const std::string& returnAddress,
                    const Text& error)
{
    const auto& options = request.market.Options();
    ReplyHtml(res, Fill(pages::kLoginPage,
                        {{"REDIRECT", HtmlEscaped(returnAddress)},
                         {"NICK", HtmlEscaped(request.market.NickOf(request.market.ShownAccount()))},
                         {"PASSWORD", HtmlEscaped(options.password)},
                         {"ERROR", error},
                         {"FORM_SHOWN", error.empty() ? "false" : "true"},
                         {"AUTO", request.market.AutoSignIn() ? "true" : "false"}}));
}

void ReplySecurityCheckPage(const MarketRequest& request, httplib::Response& res, const std::string& ticket,
                            const std::string& returnAddress, const Text& error)
{
    ReplyHtml(res,
              Fill(pages::kSecurityCheckPage, {{"CODE", request.market.VerificationCode()},
                                               {"TICKET", HtmlEscaped(ticket)},
                                               {"REDIRECT", HtmlEscaped(returnAddress)},
                                               {"ERROR", error},
                                               {"AUTO", request.market.AutoSignIn() ? "true" : "false"}}));
}

std::string SecurityCheckAddress(const std::string& base, const std::string& ticket,
                                 const std::string& returnAddress)
{
    std::string query = "?redirectURL=" + PercentEncoded(returnAddress);
    if (!ticket.empty())
        query = "?ticket=" + PercentEncoded(ticket) + "&redirectURL=" + PercentEncoded(returnAddress);
    return AddressOf(Role::SecurityCheck, base, kSecurityCheckPath + query);
}

// A JavaScript string literal that cannot end the script it stands in.
std::string ScriptString(const std::string& text)
{
    return ReplaceAll(JsonQuoted(text), "<", "\\u003c");
}

}  // namespace

std::string AvatarAddress(const std::string& base)
{
    return AddressOf(Role::SellerCentre, base, "/avatar/seller.png");
}

void HandleMemberHome(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/my_taobao.htm") return ReplyNotFound(res);
    const std::string base = request.host.base;
    if (request.market.TakeErrorPage())
        return Redirect(res, AddressOf(Role::ErrorPage, base, "/error2.html"));
    const auto account = request.SignedInAccount();
    if (!account) return RedirectToLogin(request, res);
    if (request.market.SecurityCheckOn())
        return Redirect(res, SecurityCheckAddress(base, "", MemberHomeAddress(base)));

    int awaiting = request.market.ListOrders(false, 1, 1, *account).totalCount;
    int shipped = request.market.ListOrders(true, 1, 1, *account).totalCount;
    std::string avatar = AvatarAddress(base).substr(std::string("http://").size());
    const auto& options = request.market.Options();
    const unsigned long long userId =
        2200000000ull + options.seed % 100000000ull + (*account == Account::Second ? 1 : 0);
    ReplyHtml(res, Fill(pages::kMemberHomePage, {{"AVATAR", HtmlEscaped(avatar)},
                                                 {"NICK", HtmlEscaped(request.market.NickOf(*account))},
                                                 {"USER_ID", std::to_string(userId)},
                                                 {"AWAITING", std::to_string(awaiting)},
                                                 {"SHIPPED", std::to_string(shipped)}}));
}

void HandleLogin(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != kLoginPath) return ReplyNotFound(res);
    if (!request.IsPost()) {
        if (request.market.TakeErrorPage())
            return Redirect(res, AddressOf(Role::ErrorPage, request.host.base, "/error2.html"));
        return ReplyLoginPage(request, res, ReturnAddress(request, request.Param("redirectURL")), Text());
    }
    std::string returnAddress = ReturnAddress(request, request.Field("redirectURL"));
    const auto account =
        request.market.CheckPassword(request.Field("TPL_username"), request.Field("TPL_password"));
    if (!account) return ReplyLoginPage(request, res, returnAddress, pages::kWrongPassword);
    if (request.market.SecurityCheckOn()) {
        std::string ticket = request.market.HoldSignIn(*account);
        return Redirect(res, SecurityCheckAddress(request.host.base, ticket, returnAddress));
    }
    SetSessionCookies(request, res, request.market.SignIn(*account));
    Redirect(res, returnAddress);
}

void HandleSecurityCheck(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != kSecurityCheckPath) return ReplyNotFound(res);
    if (!request.IsPost())
        return ReplySecurityCheckPage(request, res, request.Param("ticket"),
                                      ReturnAddress(request, request.Param("redirectURL")), Text());
    std::string returnAddress = ReturnAddress(request, request.Field("redirectURL"));
    std::optional<SessionCookies> cookies;
    if (!request.market.PassSecurityCheck(request.Field("code"), request.Field("ticket"), cookies))
        return ReplySecurityCheckPage(request, res, request.Field("ticket"), returnAddress,
                                      pages::kWrongCode);
    if (cookies) SetSessionCookies(request, res, *cookies);
    Redirect(res,
             AddressOf(Role::TradeArchive, request.host.base,
                       "/trade/detail/trade_item_detail.htm?redirectURL=" + PercentEncoded(returnAddress)));
}

void HandleTradeArchive(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/trade/detail/trade_item_detail.htm") return ReplyNotFound(res);
    std::string target = ReturnAddress(request, request.Param("redirectURL"));
    ReplyHtml(res, Fill(pages::kTradeArchivePage, {{"TARGET", ScriptString(target)}}));
}

void HandleErrorPage(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/error2.html") return ReplyNotFound(res);
    ReplyHtml(res, pages::kErrorPage);
}

}  // namespace market
