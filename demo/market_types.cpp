#include "market_types.h"

#include <algorithm>

namespace market {

Order* DataSet::FindOrder(const Text& id)
{
    for (auto& order : orders)
        if (order.id == id) return &order;
    return nullptr;
}

const Order* DataSet::FindOrder(const Text& id) const
{
    return const_cast<DataSet*>(this)->FindOrder(id);
}

Parcel* DataSet::FindParcel(const Text& logisticsNumber)
{
    for (auto& order : orders)
        for (auto& parcel : order.parcels)
            if (parcel.logisticsNumber == logisticsNumber) return &parcel;
    return nullptr;
}

const Parcel* DataSet::FindParcel(const Text& logisticsNumber) const
{
    return const_cast<DataSet*>(this)->FindParcel(logisticsNumber);
}

void DataSet::Insert(Order order)
{
    auto place =
        std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.created < order.created; });
    orders.insert(place, std::move(order));
}

bool ListedAsShipped(const Order& order)
{
    return order.status == OrderStatus::Shipped || (order.status == OrderStatus::Closed && order.shipped);
}

bool ListedAsAwaiting(const Order& order)
{
    return order.status == OrderStatus::Awaiting;
}

}  // namespace market
