#include "market_options.h"

#include <cstdlib>

#include "faults.h"

namespace market {
namespace {

bool ReadNumber(const std::string& text, double low, double high, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    double read = std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || read < low || read > high) return false;
    value = read;
    return true;
}

}  // namespace

platform::Text DefaultSellerNick()
{
    return platform::GbkFromUtf8("演示小店");
}

std::string MarketUsage()
{
    return "usage: dorvan-market [options]\n"
           "  --port N           port on 127.0.0.1 (0 picks a free one; default 0)\n"
           "  --seed N           seed of the data set, tokens, clock and faults (default 1)\n"
           "  --orders N         number of orders, 0 to 10000 (default 40)\n"
           "  --pace SECONDS     seconds between two steps of the market's clock (default 0: stopped)\n"
           "  --auto-sign-in     the login page signs the demo account in by itself\n"
           "  --im-window        the IM contact address opens a reception window (needs DISPLAY)\n"
           "  --security-check   the first sign-in goes through the security check\n"
           "  --remember-signin  sign-in cookies carry an expiry 14 days ahead (Max-Age,\n"
           "                     Expires) instead of being session cookies\n"
           "  --log FILE         append one JSON line per request to FILE\n"
           "  --seller NAME      the demo account's name (UTF-8)\n"
           "  --second-seller NAME  a second seller's account (UTF-8) with the same password,\n"
           "                     which signs in but has sold nothing (default: none)\n"
           "  --password TEXT    the demo account's password (default demo123)\n"
           "  --fault SETTING    endpoint:rate[:kinds[:delayMs]], kinds from\n"
           "                     delay,truncate,http500,reset,garbage,utf8,signout joined by '+';\n"
           "                     endpoint is a host role (trade, wuliu, trace, ...), '*', or\n"
           "                     one page of the sold-orders list (trade@SEND-2, trade@PAID-1)\n"
           "\n"
           "control commands, on the same port: http://127.0.0.1:PORT/__control/COMMAND\n"
           "(or http://control.market.localhost:PORT/COMMAND); replies are JSON:\n"
           "  state                  the demo account, password, sessions, counts\n"
           "  orders                 every order and parcel\n"
           "  tick                   one step of the market's clock\n"
           "  ship?order=ID          an order awaiting shipment ships now\n"
           "  advance?parcel=NUMBER  the parcel's next trace event happens now; NUMBER is\n"
           "                         the waybill number (as the grid's column shows it, with\n"
           "                         or without the carrier's name) or the logistics number\n"
           "  advance?order=ID       the next event of every parcel of the order\n"
           "  close?order=ID         the order closes\n"
           "  add-orders?count=N     N new orders await shipment (1 to 1000)\n"
           "  signin, signout        open a session of the demo account / end every sign-in\n"
           "  auto-sign-in?on=1|0    the login page signs in by itself, or not\n"
           "  login-shows?account=second|first   the account the login page shows\n"
           "  security-check?on=1|0  the next sign-in goes through the security check\n"
           "  error-page?on=1|0      the next page asked for is the error page\n"
           "  faults?endpoint=E&rate=R&kinds=K&delay=MS, faults?clear=1   as --fault\n"
           "  log?from=N             the requests from number N on, one JSON line each\n"
           "  im                     the IM contacts opened so far\n"
           "  shutdown               the market ends\n"
           "dorvan-demo writes the address of a demo's control commands to\n"
           "~/.local/share/dorvan-demo/control-address.\n";
}

bool ParseMarketOptions(int argc, char** argv, MarketOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        double number = 0;
        if (name == "--help" || name == "-h") {
            error = "help";
            return false;
        } else if (name == "--auto-sign-in") {
            options.autoSignIn = true;
        } else if (name == "--im-window") {
            options.imWindow = true;
        } else if (name == "--security-check") {
            options.securityCheck = true;
        } else if (name == "--remember-signin") {
            options.rememberSignIn = true;
        } else if (name == "--port") {
            if (!value(text) || !ReadNumber(text, 0, 65535, number)) return error = "bad --port", false;
            options.port = static_cast<int>(number);
        } else if (name == "--seed") {
            if (!value(text) || !ReadNumber(text, 0, 1e18, number)) return error = "bad --seed", false;
            options.seed = static_cast<std::uint64_t>(number);
        } else if (name == "--orders") {
            if (!value(text) || !ReadNumber(text, 0, 10000, number))
                return error = "bad --orders (0 to 10000)", false;
            options.orders = static_cast<int>(number);
        } else if (name == "--pace") {
            if (!value(text) || !ReadNumber(text, 0, 86400, number)) return error = "bad --pace", false;
            options.paceSeconds = number;
        } else if (name == "--log") {
            if (!value(options.logPath)) return false;
        } else if (name == "--seller") {
            if (!value(text) || text.empty()) return error = "bad --seller", false;
            options.sellerNick = platform::GbkFromUtf8(text);
        } else if (name == "--second-seller") {
            if (!value(text) || text.empty()) return error = "bad --second-seller", false;
            options.secondSeller = platform::GbkFromUtf8(text);
        } else if (name == "--password") {
            if (!value(options.password)) return false;
        } else if (name == "--fault") {
            std::string endpoint;
            FaultRule rule;
            if (!value(text)) return false;
            if (!ParseFaultSetting(text, endpoint, rule)) return error = "bad --fault " + text, false;
            options.faults.push_back(text);
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    if (options.sellerNick.empty()) options.sellerNick = DefaultSellerNick();
    if (options.secondSeller == options.sellerNick)
        return error = "--second-seller needs a name other than the demo account's", false;
    return true;
}

}  // namespace market
