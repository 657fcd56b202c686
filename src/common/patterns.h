#pragma once
// The regular expressions the program reads the marketplace's replies with,
// in one place so that the demo marketplace's own tests check its replies
// against the very same texts.
#include "common/texts.h"

namespace patterns {

// Member home page: avatar address (1), the seller's account name (2).
DORVAN_TEXT(kIdentity, "编辑资料</span>.*?src=\"//(.*?)\">.*?value=\"(.*?)\".*?value=\"(.*?)\"");
// Seller-centre layout: the avatar's full address (1).
inline const platform::Text kAvatar = "\"sellerType\".*?\"avatar\":\"(.*?)\"";
// Sold-orders reply: current page (1), number of pages (2).
inline const platform::Text kPaging = "currentPage.*?\":(.*?),.*?totalPage\":(.*?)\\}";
// Sold-orders reply, per order: buyer's account name (1), order number (2).
inline const platform::Text kBuyer = "\"buyer\".*?\"nick\":\"(.*?)\".*?\"id\":\"(.*?)\"";
// Logistics detail page: one logistics number (1) per parcel.
inline const platform::Text kLogisticsNumber = "\"wl-orderLP\".*?<em>(.*?)</em>";
// Trace reply: waybill number (1), carrier name (2).
inline const platform::Text kWaybill = "\"mailNo\":\"(.*?)\".*?\"cpName\":\"(.*?)\"";
// Trace reply, per event: action code (1), time (2), description (3).
inline const platform::Text kEvent = "\"action\":\"(.*?)\".*?\"time\":\"(.*?)\".*?\"desc\":\"(.*?)\"";

}  // namespace patterns
