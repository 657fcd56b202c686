#include "trace_service.h"

#include "json_text.h"
#include "replies.h"

namespace market {
namespace {

const platform::Text kNoTrace = "{\"success\":false,\"errorCode\":\"NO_DATA\",\"errorMsg\":" +
                                JsonQuoted(platform::GbkFromUtf8("暂无物流信息")) + "}";

}  // namespace

platform::Text TraceJson(const Parcel& parcel)
{
    if (parcel.events.empty()) return kNoTrace;
    std::string json = "{\"success\":true,\"orderCode\":" + JsonQuoted(parcel.logisticsNumber) +
                       ",\"mailNo\":" + JsonQuoted(parcel.mailNo) +
                       ",\"cpName\":" + JsonQuoted(parcel.carrier) + ",\"traceList\":[";
    for (size_t i = 0; i < parcel.events.size(); ++i) {
        const auto& event = parcel.events[i];
        if (i > 0) json += ",";
        json += "{\"action\":" + JsonQuoted(event.action) +
                ",\"time\":" + JsonQuoted(LocalTimeText(event.time)) + ",\"desc\":" + JsonQuoted(event.desc) +
                "}";
    }
    return json + "]}";
}

void HandleTrace(const MarketRequest& request, httplib::Response& res)
{
    if (request.path != "/call/query_trace.do") return ReplyNotFound(res);
    const auto account = request.SignedInAccount();
    if (!account) return RedirectToLogin(request, res);
    auto parcel = request.market.FindParcel(request.Param("orderCode"), *account);
    platform::Text json = parcel ? TraceJson(*parcel) : kNoTrace;
    ReplyScript(res, CallbackName(request.Param("callback"), "jsonp43") + "(" + json + ")");
}

}  // namespace market
