#include "parcel_journey.h"

#include <algorithm>

#include "action_codes.h"

namespace market {
namespace {

bool In(const std::vector<std::string>& list, const std::string& code)
{
    return std::find(list.begin(), list.end(), code) != list.end();
}

Text Describe(const std::string& action, const Text& city, const Text& next, const pools::Carrier& carrier,
              RandomSource& random)
{
    Text text = pools::DescriptionTemplate(action);
    text = platform::ReplaceAll(text, "{CITY}", city);
    text = platform::ReplaceAll(text, "{NEXT}", next);
    text = platform::ReplaceAll(text, "{CARRIER}", carrier.name);
    text = platform::ReplaceAll(text, "{COURIER}", random.Pick(pools::Couriers()));
    static const std::vector<std::string> kMobilePrefixes = {"13", "15", "17", "18", "19"};
    text = platform::ReplaceAll(text, "{PHONE}",
                                random.Pick(kMobilePrefixes) + random.Digits(1) + "****" + random.Digits(4));
    return text;
}

std::string FinalCode(const std::string& target, RandomSource& random)
{
    if (IsFinalCode(target)) return target;
    double roll = random.Unit();
    if (roll < 0.70) return random.Pick(codes::kSigned);
    if (roll < 0.90) return random.Pick(codes::kSignedByAgent);
    if (roll < 0.95) return codes::kRefused;
    return std::string();  // the parcel gets lost on its way
}

// A city other than `here` (the parcel moves on).
Text OtherCity(const Text& here, RandomSource& random)
{
    const auto& cities = pools::Cities();
    Text city = random.Pick(cities);
    while (city == here) city = random.Pick(cities);
    return city;
}

}  // namespace

bool IsFinalCode(const std::string& action)
{
    return In(codes::kSigned, action) || In(codes::kSignedByAgent, action) || action == codes::kRefused;
}

std::string RandomTarget(RandomSource& random)
{
    double roll = random.Unit();
    if (roll < 0.10) return codes::kConsign;
    if (roll < 0.35) return random.Pick(codes::kInTransit);
    if (roll < 0.45) return random.Pick(codes::kWarehouse);
    if (roll < 0.60) return random.Pick(codes::kDelivering);
    if (roll < 0.85) return random.Pick(codes::kSigned);
    if (roll < 0.96) return random.Pick(codes::kSignedByAgent);
    return codes::kRefused;
}

size_t PlanJourney(Parcel& parcel, const pools::Carrier& carrier, const std::string& target,
                   RandomSource& random)
{
    const auto& cities = pools::Cities();
    Text origin = random.Pick(cities);
    Text destination = OtherCity(origin, random);
    std::vector<PlannedEvent> events;
    auto add = [&](const std::string& action, const Text& city, const Text& next) {
        events.push_back({action, Describe(action, city, next, carrier, random)});
    };

    add(codes::kConsign, origin, destination);
    // Some parcels leave from a warehouse; the target code is always on the way.
    if (In(codes::kWarehouse, target) || random.Chance(0.25)) {
        for (const auto& code : codes::kWarehouse)
            if (code == target || random.Chance(0.5)) add(code, origin, destination);
    }
    add(codes::kCollected, origin, destination);
    Text here = origin;
    const int hops = random.Between(1, 3);
    for (int hop = 0; hop < hops; ++hop) {
        Text next = destination;
        while (hop + 1 < hops && (next == destination || next == here)) next = random.Pick(cities);
        add(codes::kDeparted, here, next);
        add(codes::kArrived, here, next);
        here = next;
    }
    std::string final = FinalCode(target, random);
    if (!final.empty() || In(codes::kDelivering, target)) {
        add(In(codes::kDelivering, target) ? target : random.Pick(codes::kDelivering), here, destination);
    }
    if (!final.empty()) add(final, here, destination);

    size_t throughTarget = events.size();
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].action == target) {
            throughTarget = i + 1;
            break;
        }
    }
    parcel.upcoming.assign(events.begin(), events.end());
    return throughTarget;
}

void RevealPast(Parcel& parcel, size_t count, std::time_t latest, RandomSource& random)
{
    count = std::min(count, parcel.upcoming.size());
    std::vector<std::time_t> times(count);
    std::time_t when = latest;
    for (size_t i = count; i > 0; --i) {
        times[i - 1] = when;
        when -= random.Between(2 * 3600, 14 * 3600);
    }
    for (size_t i = 0; i < count; ++i) {
        PlannedEvent next = std::move(parcel.upcoming.front());
        parcel.upcoming.pop_front();
        parcel.events.push_back({std::move(next.action), times[i], std::move(next.desc)});
    }
}

}  // namespace market
