#pragma once
// Time moving on in the demo marketplace: orders awaiting shipment ship,
// parcels reveal their next trace event, orders close and new orders come
// in. Every change is stamped with the time it happens at.
#include <ctime>
#include <vector>

#include "data_generator.h"
#include "market_types.h"
#include "random_source.h"

namespace market {

// Ships an order awaiting shipment: each parcel shows its consignment at
// `now`. False for an order that is not awaiting shipment.
bool ShipOrder(Order& order, std::time_t now);
// Reveals a parcel's next event at `now` (one second after the previous
// event at the earliest). False when the parcel has no further event.
bool AdvanceParcel(Parcel& parcel, std::time_t now);
// Closes an order; false when it already is.
bool CloseOrder(Order& order);

struct TickReport {
    std::vector<Text> shippedOrders;
    std::vector<Text> advancedParcels;
    std::vector<Text> newOrders;
};

// One step of the market's clock: about every other step one order awaiting
// shipment ships; an eighth of the parcels on their way (at least one) get
// their next event; now and then a new order comes in, so that there is
// always something to ship.
TickReport Tick(DataSet& data, DataGenerator& generator, RandomSource& random, std::time_t now);

}  // namespace market
