#pragma once
// The marketplace moving on between two refresh ticks, through its own
// interface: new orders come in awaiting shipment, orders that have been
// awaiting for at least two ticks ship or close, parcels on their way get
// their next event (up to signed for, refused or lost), and now and then an
// order the start of work harvested closes. Remembers what the final
// comparison needs to know about each order.
#include <cstdint>
#include <map>
#include <random>
#include <set>

#include "demo/data_generator.h"
#include "demo/market.h"

namespace soak {

struct MoveCounts {
    int newOrders = 0;
    int shipped = 0;
    int closedAwaiting = 0;
    int closedShipped = 0;
    int advancedParcels = 0;
};

class MarketMoves {
public:
    MarketMoves(market::Market& market, std::uint64_t seed);

    // Before the start of work: the shipped orders that are open now are the
    // ones the harvest must show.
    void NoteStartOfWork();
    // After every tick: one more tick for each order still awaiting.
    void NoteTick();
    // Between two ticks.
    void Move();

    const std::set<market::Text>& HarvestedOrders() const { return harvested_; }
    const std::set<market::Text>& ClosedBeforeShipping() const { return closedAwaiting_; }
    const MoveCounts& Counts() const { return counts_; }
    // The tick after which an order shipped; 0 when it did not ship here.
    int ShippedAfterTick(const market::Text& orderId) const;

private:
    bool Chance(double share);
    void AddAwaitingOrder();

    market::Market& market_;
    market::DataGenerator generator_;
    std::mt19937_64 random_;
    std::map<market::Text, int> ticksAwaiting_;
    std::set<market::Text> harvested_;
    std::set<market::Text> closedAwaiting_;
    std::map<market::Text, int> shippedAfter_;
    int ticks_ = 0;
    MoveCounts counts_;
};

}  // namespace soak
