#include "market_hosts.h"

namespace market {
namespace {

struct RoleLabel {
    Role role;
    const char* label;
};

constexpr RoleLabel kLabels[] = {
    {Role::Trade, "trade"},           {Role::Logistics, "wuliu"},
    {Role::Trace, "trace"},           {Role::ImContact, "amos"},
    {Role::SellerCentre, "myseller"}, {Role::MemberHome, "i"},
    {Role::Login, "login"},           {Role::SecurityCheck, "sec"},
    {Role::ErrorPage, "err"},         {Role::TradeArchive, "tradearchive"},
    {Role::Control, "control"},
};

std::string LowerAscii(std::string text)
{
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

HostParts ParseHost(const std::string& hostHeader)
{
    HostParts parts;
    std::string host = LowerAscii(hostHeader);
    auto dot = host.find('.');
    if (dot == std::string::npos) return parts;
    parts.label = host.substr(0, dot);
    parts.base = host.substr(dot + 1);
    parts.cookieDomain = parts.base.substr(0, parts.base.find(':'));
    for (const auto& entry : kLabels)
        if (parts.label == entry.label) parts.role = entry.role;
    return parts;
}

std::string LabelOf(Role role)
{
    for (const auto& entry : kLabels)
        if (entry.role == role) return entry.label;
    return std::string();
}

std::string AddressOf(Role role, const std::string& base, const std::string& pathAndQuery)
{
    return "http://" + LabelOf(role) + "." + base + pathAndQuery;
}

bool IsMarketAddress(const std::string& address, const std::string& base)
{
    const std::string scheme = "http://";
    if (address.compare(0, scheme.size(), scheme) != 0) return false;
    std::string rest = address.substr(scheme.size());
    auto slash = rest.find('/');
    std::string host = LowerAscii(rest.substr(0, slash));
    auto dot = host.find('.');
    return dot != std::string::npos && host.substr(dot + 1) == LowerAscii(base) &&
           host.find_first_of("@\\") == std::string::npos;
}

}  // namespace market
