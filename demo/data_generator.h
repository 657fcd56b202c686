#pragma once
// The seeded generator of the demo marketplace's orders: buyer names,
// carriers, one to three parcels an order, orders awaiting shipment, closed
// orders, and traces whose latest events lie in the past relative to `now`
// (some more than two days back). In a data set of at least 24 shipped
// parcels, every code of the default status dictionary and the unknown
// in-transit codes each end the trace of at least one parcel.
#include <cstdint>
#include <ctime>
#include <set>

#include "market_types.h"
#include "random_source.h"

namespace market {

inline constexpr int kMaxOrders = 10000;

class DataGenerator {
public:
    explicit DataGenerator(std::uint64_t seed);

    // `orderCount` orders (clamped to 0..kMaxOrders), newest first.
    DataSet Generate(int orderCount, std::time_t now);
    // An order paid at `now` and awaiting shipment; its parcels are planned
    // but have no event yet.
    Order NewAwaitingOrder(std::time_t now);

private:
    Order NewOrder(OrderStatus status, std::time_t created);
    Parcel NewParcel(size_t carrierIndex);
    Text UniqueOrderId();
    Text UniqueLogisticsNumber();
    Text BuyerName();
    int ParcelCount();

    RandomSource random_;
    std::set<Text> usedOrderIds_;
    std::set<Text> usedLogisticsNumbers_;
};

}  // namespace market
