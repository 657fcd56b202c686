#include "tracking/market_reach.h"

#include <ctime>

#include "common/program_values.h"
#include "tracking/sold_orders_query.h"
#include "tracking/tracking_texts.h"
#include "web/endpoints.h"

void MarketReach::Note(bool arrivedWhole, const platform::Text& reply, const platform::Text& finalAddress)
{
    if (arrivedWhole && PageCountOfReply(reply) >= 0) listRead = true;
    if (AddressHasMarker(finalAddress, EndpointRole::Login)) signedOut = true;
}

platform::Text ClockText(long long now)
{
    const std::time_t moment = static_cast<std::time_t>(now);
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr) return "--:--";
    char text[8] = {};
    std::strftime(text, sizeof text, "%H:%M", &local);
    return text;
}

void ShowMarketReach(const MarketReach& reach, long long now)
{
    if (状态条1 == nullptr) return;
    platform::Text text;
    if (reach.listRead) {
        text = texts::kLastRefreshPrefix + ClockText(now);
    } else if (reach.signedOut) {
        text = texts::kSignInExpired;
    } else {
        text = texts::kMarketUnreachablePrefix + ClockText(now) + texts::kMarketUnreachableSuffix;
    }
    状态条1->SetPartText(kMarketReachPart, text);
    状态条1->SetPartTextRed(kMarketReachPart, !reach.listRead);
}
