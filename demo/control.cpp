#include "control.h"

#include "data_set_json.h"
#include "json_text.h"
#include "market_hosts.h"
#include "parcel_names.h"
#include "sessions.h"
#include "url_text.h"

namespace market {
namespace {

const std::string kControlPrefix = "/__control/";

void ReplyJsonUtf8(httplib::Response& res, const std::string& json, int status = 200)
{
    res.status = status;
    res.set_content(json, "application/json;charset=utf-8");
}

void ReplyOk(httplib::Response& res, bool done, const std::string& extra = std::string())
{
    ReplyJsonUtf8(res, std::string("{\"ok\":") + (done ? "true" : "false") + extra + "}\n");
}

void ReplyError(httplib::Response& res, int status, const std::string& message)
{
    ReplyJsonUtf8(res, "{\"ok\":false,\"error\":" + JsonQuotedBytes(message) + "}\n", status);
}

std::string Utf8(const platform::Text& text)
{
    return JsonQuotedUtf8(platform::Utf8FromGbk(text));
}

std::string CommandOf(const httplib::Request& req)
{
    std::string path = PathOfTarget(req.target);
    if (path.rfind(kControlPrefix, 0) == 0) return path.substr(kControlPrefix.size());
    return path.empty() ? std::string() : path.substr(1);
}

std::string StateJson(const ControlContext& context)
{
    const Market& market = context.market;
    DataSet data = market.Snapshot();
    int shipped = 0, awaiting = 0, closed = 0, parcels = 0;
    for (const auto& order : data.orders) {
        shipped += ListedAsShipped(order) ? 1 : 0;
        awaiting += ListedAsAwaiting(order) ? 1 : 0;
        closed += order.status == OrderStatus::Closed ? 1 : 0;
        parcels += static_cast<int>(order.parcels.size());
    }
    return "{\"ok\":true,\"port\":" + std::to_string(context.port) +
           ",\"seller\":" + Utf8(market.SellerNick()) +
           ",\"secondSeller\":" + (market.HasSecondSeller() ? Utf8(market.NickOf(Account::Second)) : "null") +
           ",\"password\":" + JsonQuotedUtf8(market.Options().password) +
           ",\"verificationCode\":" + JsonQuotedUtf8(market.VerificationCode()) +
           ",\"sessions\":" + std::to_string(market.SessionCount()) +
           ",\"securityCheck\":" + (market.SecurityCheckOn() ? "true" : "false") +
           ",\"orders\":" + std::to_string(data.orders.size()) +
           ",\"listedShipped\":" + std::to_string(shipped) +
           ",\"listedAwaiting\":" + std::to_string(awaiting) + ",\"closed\":" + std::to_string(closed) +
           ",\"parcels\":" + std::to_string(parcels) +
           ",\"requests\":" + std::to_string(context.log.Count()) + "}\n";
}

std::string FaultsJson(const FaultTable& faults)
{
    std::string json = "{\"ok\":true,\"faults\":{";
    bool first = true;
    for (const auto& [endpoint, rule] : faults.Rules()) {
        if (!first) json += ",";
        first = false;
        std::string kinds;
        for (FaultKind kind : rule.kinds) kinds += (kinds.empty() ? "" : "+") + FaultKindName(kind);
        json += JsonQuotedBytes(endpoint) + ":{\"rate\":" + std::to_string(rule.rate) +
                ",\"kinds\":" + JsonQuotedUtf8(kinds) + ",\"delay\":" + std::to_string(rule.delayMs) + "}";
    }
    return json + "}}\n";
}

// The count of an add-orders command: digits only, 1 to
// kMaxOrdersAddedAtOnce; 0 for anything else.
int OrdersToAdd(const std::string& count)
{
    const bool digits =
        !count.empty() && count.size() <= 4 && count.find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? platform::ToInt(count) : 0;
    return value >= 1 && value <= kMaxOrdersAddedAtOnce ? value : 0;
}

std::string NamesJson(const std::vector<platform::Text>& names)
{
    std::string json = "[";
    for (size_t i = 0; i < names.size(); ++i) json += (i > 0 ? "," : "") + Utf8(names[i]);
    return json + "]";
}

}  // namespace

bool IsControlRequest(const httplib::Request& req)
{
    return PathOfTarget(req.target).rfind(kControlPrefix, 0) == 0 ||
           ParseHost(req.get_header_value("Host")).role == Role::Control;
}

void HandleControl(const httplib::Request& req, httplib::Response& res, ControlContext& context)
{
    auto args = ParseForm(QueryOfTarget(req.target));
    for (auto& [name, value] : ParseForm(req.body)) args.emplace(name, value);
    auto arg = [&](const char* name) { return ValueOf(args, name); };
    const std::string command = CommandOf(req);
    Market& market = context.market;

    if (command == "state") return ReplyJsonUtf8(res, StateJson(context));
    if (command == "orders") return ReplyJsonUtf8(res, DataSetJson(market.Snapshot()));
    if (command == "signin") {
        const bool second = arg("account") == "second";
        if (second && !market.HasSecondSeller()) return ReplyError(res, 400, "no second seller");
        SessionCookies cookies = market.SignIn(second ? Account::Second : Account::First);
        std::string domain = ParseHost(req.get_header_value("Host")).cookieDomain;
        if (domain.empty()) domain = "market.localhost";
        for (const auto& value : SetCookieValues(cookies, domain)) res.set_header("Set-Cookie", value);
        return ReplyOk(res, true, ",\"cookie\":" + JsonQuotedUtf8(CookieHeaderOf(cookies)));
    }
    if (command == "auto-sign-in") {
        market.SetAutoSignIn(arg("on") == "1");
        return ReplyOk(res, true);
    }
    if (command == "login-shows") {
        const bool second = arg("account") == "second";
        if (second && !market.HasSecondSeller()) return ReplyError(res, 400, "no second seller");
        market.ShowAccount(second ? Account::Second : Account::First);
        return ReplyOk(res, true);
    }
    if (command == "signout") {
        market.SignOut();
        return ReplyOk(res, true);
    }
    if (command == "ship") return ReplyOk(res, market.Ship(arg("order")));
    if (command == "advance") {
        if (!arg("parcel").empty()) {
            const Text number = LogisticsNumberNamed(market.Snapshot(), arg("parcel"));
            return ReplyOk(res, !number.empty() && market.AdvanceParcel(number));
        }
        int advanced = market.AdvanceOrder(arg("order"));
        return ReplyOk(res, advanced > 0, ",\"advanced\":" + std::to_string(advanced));
    }
    if (command == "close") return ReplyOk(res, market.Close(arg("order")));
    if (command == "add-orders") {
        const int count = OrdersToAdd(arg("count"));
        if (count == 0)
            return ReplyError(res, 400, "count must be 1 to " + std::to_string(kMaxOrdersAddedAtOnce));
        std::vector<platform::Text> added = market.AddAwaitingOrders(count);
        if (added.empty())
            return ReplyError(res, 409,
                              "the data set holds at most " + std::to_string(kMaxOrders) + " orders");
        return ReplyOk(res, true, ",\"added\":" + NamesJson(added));
    }
    if (command == "tick") {
        TickReport report = market.Tick();
        return ReplyOk(res, true,
                       ",\"shipped\":" + NamesJson(report.shippedOrders) + ",\"advanced\":" +
                           NamesJson(report.advancedParcels) + ",\"added\":" + NamesJson(report.newOrders));
    }
    if (command == "security-check") {
        market.SetSecurityCheck(arg("on") != "0");
        return ReplyOk(res, true);
    }
    if (command == "error-page") {
        market.SetErrorPageNext(arg("on") != "0");
        return ReplyOk(res, true);
    }
    if (command == "faults") {
        if (arg("clear") == "1") {
            context.faults.Clear();
        } else if (!arg("endpoint").empty()) {
            std::string setting =
                arg("endpoint") + ":" + (arg("rate").empty() ? "0" : arg("rate")) + ":" + arg("kinds");
            if (!arg("delay").empty()) setting += ":" + arg("delay");
            std::string endpoint;
            FaultRule rule;
            if (!ParseFaultSetting(setting, endpoint, rule))
                return ReplyError(res, 400, "bad fault: " + setting);
            context.faults.Set(endpoint, rule);
        }
        return ReplyJsonUtf8(res, FaultsJson(context.faults));
    }
    if (command == "log") {
        std::string lines;
        for (const auto& line :
             context.log.Lines(static_cast<size_t>(std::max(0, platform::ToInt(arg("from"))))))
            lines += line + "\n";
        res.set_content(lines, "application/x-ndjson;charset=utf-8");
        return;
    }
    if (command == "im") {
        std::string json = "{\"ok\":true,\"contacts\":[";
        auto contacts = market.ImContacts();
        for (size_t i = 0; i < contacts.size(); ++i) {
            json += (i > 0 ? "," : "") + std::string("{\"buyer\":") + Utf8(contacts[i].buyer) +
                    ",\"seller\":" + Utf8(contacts[i].seller) +
                    ",\"query\":" + JsonQuotedBytes(contacts[i].query) + "}";
        }
        return ReplyJsonUtf8(res, json + "]}\n");
    }
    if (command == "shutdown") {
        ReplyOk(res, true);
        if (context.requestStop) context.requestStop();
        return;
    }
    ReplyError(res, 404, "unknown command: " + command);
}

}  // namespace market
