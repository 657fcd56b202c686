#include "web/endpoints.h"

#include <cstdlib>
#include <mutex>

namespace {

struct Endpoint {
    const char* host;       // the marketplace's host for the role
    const char* testLabel;  // the role's sub-host on a test marketplace
    const char* fixedText;
};

// Indexed by EndpointRole.
constexpr Endpoint kEndpoints[] = {
    {"trade.taobao.com", "trade",
     "/trade/itemlist/asyncSold.htm?event_submit_do_query=1&_input_charset=utf8"},
    {"wuliu.taobao.com", "wuliu", "/user/order_detail_new.htm?trade_id="},
    {"detail.i56.taobao.com", "trace",
     "/call/query_trace.do?callback=jsonp43&dimension=ORDER_CODE&orderCode="},
    {"amos.alicdn.com", "amos", "/getcid.aw?v=3&groupid=0&s=1&charset=utf-8&uid="},
    {"myseller.taobao.com", "myseller",
     "/ajaxProxy.do?callback=seller_layout&action=FrameworkLayoutAction&event_submit_do_layout_data=true"},
    {"i.taobao.com", "i", "/my_taobao.htm"},
    {"login.taobao.com", "login", "/member/login.jhtml"},
    {"sec.taobao.com", "sec", "/query.htm"},
    {"err.taobao.com", "err", "/error2.html"},
    {"tradearchive.taobao.com", "tradearchive", "/trade/detail/trade_item_detail.htm"},
};
constexpr const char* kCookieDomain = "taobao.com";

struct Marketplace {
    bool isTest = false;
    std::string scheme = "https";
    std::string host;  // test marketplace host, with its port
};

std::mutex settingMutex;
Marketplace setting;
bool settingRead = false;

Marketplace ReadSetting()
{
    Marketplace m;
    const char* value = std::getenv("DORVAN_MARKETPLACE");
    if (value == nullptr || *value == '\0') return m;
    std::string text = value;
    auto schemeEnd = text.find("://");
    if (schemeEnd != std::string::npos) {
        m.scheme = text.substr(0, schemeEnd);
        text = text.substr(schemeEnd + 3);
    } else {
        m.scheme = "http";
    }
    auto slash = text.find('/');
    if (slash != std::string::npos) text = text.substr(0, slash);
    if (text.empty()) return Marketplace{};
    m.isTest = true;
    m.host = text;
    return m;
}

Marketplace CurrentSetting()
{
    std::lock_guard<std::mutex> guard(settingMutex);
    if (!settingRead) {
        setting = ReadSetting();
        settingRead = true;
    }
    return setting;
}

const Endpoint& EndpointOf(EndpointRole role)
{
    return kEndpoints[static_cast<int>(role)];
}

}  // namespace

void ReloadMarketplaceSetting()
{
    std::lock_guard<std::mutex> guard(settingMutex);
    setting = ReadSetting();
    settingRead = true;
}

platform::Text HostOfRole(EndpointRole role)
{
    Marketplace m = CurrentSetting();
    if (!m.isTest) return EndpointOf(role).host;
    return std::string(EndpointOf(role).testLabel) + "." + m.host;
}

platform::Text FixedTextOfRole(EndpointRole role)
{
    return EndpointOf(role).fixedText;
}

platform::Text EndpointAddress(EndpointRole role)
{
    return CurrentSetting().scheme + "://" + HostOfRole(role) + FixedTextOfRole(role);
}

platform::Text EndpointMarker(EndpointRole role)
{
    return HostOfRole(role) + FixedTextOfRole(role);
}

bool AddressHasMarker(const platform::Text& address, EndpointRole role)
{
    return platform::Find(address, EndpointMarker(role)) > 0;
}

platform::Text CookieDomain()
{
    Marketplace m = CurrentSetting();
    if (!m.isTest) return kCookieDomain;
    return m.host.substr(0, m.host.find(':'));
}

platform::Text TradeHost()
{
    return HostOfRole(EndpointRole::Trade);
}
platform::Text LogisticsHost()
{
    return HostOfRole(EndpointRole::Logistics);
}
platform::Text TraceHost()
{
    return HostOfRole(EndpointRole::Trace);
}
platform::Text ImContactHost()
{
    return HostOfRole(EndpointRole::ImContact);
}
platform::Text SellerCentreHost()
{
    return HostOfRole(EndpointRole::SellerCentre);
}
platform::Text MemberHomeHost()
{
    return HostOfRole(EndpointRole::MemberHome);
}
platform::Text LoginHost()
{
    return HostOfRole(EndpointRole::Login);
}
platform::Text SecurityCheckHost()
{
    return HostOfRole(EndpointRole::SecurityCheck);
}
platform::Text ErrorPageHost()
{
    return HostOfRole(EndpointRole::ErrorPage);
}
platform::Text TradeArchiveHost()
{
    return HostOfRole(EndpointRole::TradeArchive);
}
