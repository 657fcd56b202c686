#include "data_set_json.h"

#include "json_text.h"
#include "replies.h"

namespace market {
namespace {

std::string Utf8(const platform::Text& text)
{
    return JsonQuotedUtf8(platform::Utf8FromGbk(text));
}

const char* StatusName(OrderStatus status)
{
    switch (status) {
    case OrderStatus::Awaiting: return "awaiting";
    case OrderStatus::Shipped: return "shipped";
    case OrderStatus::Closed: return "closed";
    }
    return "";
}

std::string ParcelJson(const Parcel& parcel)
{
    std::string json = "{\"logisticsNumber\":" + Utf8(parcel.logisticsNumber) +
                       ",\"mailNo\":" + Utf8(parcel.mailNo) + ",\"carrier\":" + Utf8(parcel.carrier) +
                       ",\"upcoming\":" + std::to_string(parcel.upcoming.size()) + ",\"events\":[";
    for (size_t i = 0; i < parcel.events.size(); ++i) {
        const auto& event = parcel.events[i];
        if (i > 0) json += ",";
        json += "{\"action\":" + Utf8(event.action) +
                ",\"time\":" + JsonQuotedUtf8(LocalTimeText(event.time)) + ",\"desc\":" + Utf8(event.desc) +
                "}";
    }
    return json + "]}";
}

}  // namespace

std::string DataSetJson(const DataSet& data)
{
    std::string json = "{\"orders\":[";
    for (size_t i = 0; i < data.orders.size(); ++i) {
        const Order& order = data.orders[i];
        if (i > 0) json += ",\n";
        const char* listed = ListedAsShipped(order) ? "SEND" : ListedAsAwaiting(order) ? "PAID" : "";
        json += "{\"id\":" + Utf8(order.id) + ",\"buyer\":" + Utf8(order.buyer) +
                ",\"itemTitle\":" + Utf8(order.itemTitle) +
                ",\"created\":" + JsonQuotedUtf8(LocalTimeText(order.created)) + ",\"status\":\"" +
                StatusName(order.status) + "\",\"shipped\":" + (order.shipped ? "true" : "false") +
                ",\"listedAs\":\"" + listed + "\",\"parcels\":[";
        for (size_t p = 0; p < order.parcels.size(); ++p) {
            if (p > 0) json += ",";
            json += ParcelJson(order.parcels[p]);
        }
        json += "]}";
    }
    return json + "]}\n";
}

}  // namespace market
