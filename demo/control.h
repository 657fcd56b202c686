#pragma once
// The control interface for tests and the demo, on the market's own port:
// any host with a path beginning "/__control/", or the host
// "control.<market>" with the command as its path. Arguments come in the
// query (or a form body); replies are JSON in UTF-8. Commands:
//   state                      summary: seller, second seller (null without
//                              one), password, verification code, sessions,
//                              security check, counts, requests
//   orders                     the whole data set (see data_set_json.h)
//   signin / signout           open a session of the demo account (its
//                              cookies in the reply and as Set-Cookie) / close
//                              the sessions of every account
//   signin?account=second      open a session of the second seller instead
//   ship?order=ID              an order awaiting shipment ships now
//   advance?parcel=P | ?order=ID    the next trace event happens now; P is
//                              the logistics number, the waybill number or
//                              carrier and waybill as the grid shows them
//                              (parcel_names.h)
//   close?order=ID             the order closes
//   add-orders?count=N         N new orders (1 to kMaxOrdersAddedAtOnce) of
//                              the demo account await shipment; their ids in
//                              "added" (409 when the data set has no room)
//   tick                       one step of the market's clock
//   security-check?on=1|0      the next sign-in or member home visit is checked
//   error-page?on=1|0          the next page a browser asks for is the error page
//   faults?endpoint=E&rate=R&kinds=K1+K2&delay=MS   set (rate 0 removes)
//   faults?clear=1             no faults; faults alone lists them
//   log?from=N                 request log lines from number N (JSON lines)
//   im                         the IM contacts opened so far
//   shutdown                   the market stops
#include <functional>

#include <httplib.h>

#include "faults.h"
#include "market.h"
#include "request_log.h"

namespace market {

// The most orders one add-orders command adds.
inline constexpr int kMaxOrdersAddedAtOnce = 1000;

struct ControlContext {
    Market& market;
    FaultTable& faults;
    RequestLog& log;
    std::function<void()> requestStop;
    int port = 0;
};

bool IsControlRequest(const httplib::Request& req);
void HandleControl(const httplib::Request& req, httplib::Response& res, ControlContext& context);

}  // namespace market
