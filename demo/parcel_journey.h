#pragma once
// The journey of one parcel: every trace event it will ever have, from the
// seller's consignment to its end (signed, signed by an agent, refused, or
// never, for a parcel that gets lost), and the revealing of its first events
// with times in the past.
#include <ctime>
#include <string>

#include "data_pools.h"
#include "market_types.h"
#include "random_source.h"

namespace market {

// Plans a parcel's whole journey so that it passes through the event
// `target` (an action code), puts it into `parcel.upcoming` and returns how
// many events lead up to and include the first such event.
size_t PlanJourney(Parcel& parcel, const pools::Carrier& carrier, const std::string& target,
                   RandomSource& random);

// Reveals the first `count` upcoming events: the last of them happened at
// `latest`, the ones before it 2 to 14 hours apart.
void RevealPast(Parcel& parcel, size_t count, std::time_t latest, RandomSource& random);

// A target drawn by the usual shares of parcels on their way and arrived.
std::string RandomTarget(RandomSource& random);
bool IsFinalCode(const std::string& action);

}  // namespace market
