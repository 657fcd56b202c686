#include "time_model.h"

#include <algorithm>

namespace market {

bool ShipOrder(Order& order, std::time_t now)
{
    if (order.status != OrderStatus::Awaiting) return false;
    order.status = OrderStatus::Shipped;
    order.shipped = true;
    for (auto& parcel : order.parcels) AdvanceParcel(parcel, now);
    return true;
}

bool AdvanceParcel(Parcel& parcel, std::time_t now)
{
    if (parcel.upcoming.empty()) return false;
    std::time_t when = now;
    if (!parcel.events.empty()) when = std::max(when, parcel.events.back().time + 1);
    PlannedEvent next = std::move(parcel.upcoming.front());
    parcel.upcoming.pop_front();
    parcel.events.push_back({std::move(next.action), when, std::move(next.desc)});
    return true;
}

bool CloseOrder(Order& order)
{
    if (order.status == OrderStatus::Closed) return false;
    order.status = OrderStatus::Closed;
    return true;
}

TickReport Tick(DataSet& data, DataGenerator& generator, RandomSource& random, std::time_t now)
{
    TickReport report;
    std::vector<Order*> awaiting;
    std::vector<Parcel*> onTheirWay;
    for (auto& order : data.orders) {
        if (order.status == OrderStatus::Awaiting) awaiting.push_back(&order);
        if (order.status != OrderStatus::Shipped) continue;
        for (auto& parcel : order.parcels)
            if (!parcel.upcoming.empty()) onTheirWay.push_back(&parcel);
    }
    if (!awaiting.empty() && random.Chance(0.5)) {
        Order* order = awaiting[static_cast<size_t>(random.Below(static_cast<int>(awaiting.size())))];
        ShipOrder(*order, now);
        report.shippedOrders.push_back(order->id);
    }
    random.Shuffle(onTheirWay);
    size_t advance = std::max<size_t>(1, onTheirWay.size() / 8);
    for (size_t i = 0; i < advance && i < onTheirWay.size(); ++i) {
        AdvanceParcel(*onTheirWay[i], now);
        report.advancedParcels.push_back(onTheirWay[i]->logisticsNumber);
    }
    if (data.orders.size() < static_cast<size_t>(kMaxOrders) && (awaiting.size() < 2 || random.Chance(0.3))) {
        Order order = generator.NewAwaitingOrder(now);
        report.newOrders.push_back(order.id);
        data.Insert(std::move(order));
    }
    return report;
}

}  // namespace market
