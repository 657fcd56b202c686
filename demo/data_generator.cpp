#include "data_generator.h"

#include <algorithm>

#include "action_codes.h"
#include "data_pools.h"
#include "parcel_journey.h"

namespace market {
namespace {

constexpr double kDay = 86400.0;

const std::vector<Text>& AsciiNames()
{
    static const std::vector<Text> names = {"lily", "tom", "jack", "amy", "kevin", "coco", "sunny", "leo"};
    return names;
}

// The codes that end the trace of at least one parcel in every data set
// large enough to hold them.
std::vector<std::string> CoverageTargets()
{
    auto targets = codes::DefaultDictionaryCodes();
    targets.insert(targets.end(), codes::kInTransit.begin(), codes::kInTransit.end());
    return targets;
}

// How long ago the latest revealed event of a parcel happened. Codes that
// leave a parcel on its way are older than two days for about a third of
// the parcels; the consignment and departure of the coverage set always are.
double AgeInDays(const std::string& target, bool forceOld, RandomSource& random)
{
    if (IsFinalCode(target)) return random.Between(0.3, 6.0);
    if (forceOld || random.Chance(0.35)) return random.Between(2.2, 6.0);
    return random.Between(0.02, 1.5);
}

}  // namespace

DataGenerator::DataGenerator(std::uint64_t seed) : random_(seed) {}

Text DataGenerator::UniqueOrderId()
{
    for (;;) {
        Text id = "3" + random_.Digits(18);
        if (usedOrderIds_.insert(id).second) return id;
    }
}

Text DataGenerator::UniqueLogisticsNumber()
{
    for (;;) {
        Text number = "LP00" + random_.Digits(12);
        if (usedLogisticsNumbers_.insert(number).second) return number;
    }
}

Text DataGenerator::BuyerName()
{
    double roll = random_.Unit();
    if (roll < 0.40) return random_.Pick(pools::Surnames()) + random_.Pick(pools::GivenNames());
    if (roll < 0.70) return random_.Pick(pools::NickWords()) + random_.Digits(random_.Between(2, 4));
    if (roll < 0.80) return "tb" + random_.Digits(9);
    return random_.Pick(AsciiNames()) + "_" + random_.Pick(pools::Surnames());
}

int DataGenerator::ParcelCount()
{
    double roll = random_.Unit();
    return roll < 0.75 ? 1 : roll < 0.93 ? 2 : 3;
}

Parcel DataGenerator::NewParcel(size_t carrierIndex)
{
    const auto& carrier = pools::Carriers()[carrierIndex];
    Parcel parcel;
    parcel.logisticsNumber = UniqueLogisticsNumber();
    parcel.mailNo = carrier.mailPrefix + random_.Digits(carrier.mailDigits) + carrier.mailSuffix;
    parcel.carrier = carrier.name;
    return parcel;
}

Order DataGenerator::NewOrder(OrderStatus status, std::time_t created)
{
    Order order;
    order.id = UniqueOrderId();
    order.buyer = BuyerName();
    order.itemTitle = random_.Pick(pools::ItemTitles());
    order.created = created;
    order.status = status;
    const int parcels = ParcelCount();
    for (int i = 0; i < parcels; ++i)
        order.parcels.push_back(
            NewParcel(static_cast<size_t>(random_.Below(static_cast<int>(pools::Carriers().size())))));
    return order;
}

Order DataGenerator::NewAwaitingOrder(std::time_t now)
{
    Order order = NewOrder(OrderStatus::Awaiting, now);
    for (auto& parcel : order.parcels) {
        PlanJourney(parcel, pools::CarrierNamed(parcel.carrier), random_.Pick(codes::kSigned), random_);
    }
    return order;
}

DataSet DataGenerator::Generate(int orderCount, std::time_t now)
{
    orderCount = std::clamp(orderCount, 0, kMaxOrders);
    // Statuses first: about 15 % awaiting shipment, 8 % closed (half of them
    // after shipping), and in a set of ten or more at least two awaiting and
    // one closed order.
    std::vector<OrderStatus> statuses;
    for (int i = 0; i < orderCount; ++i) {
        double roll = random_.Unit();
        statuses.push_back(roll < 0.15   ? OrderStatus::Awaiting
                           : roll < 0.23 ? OrderStatus::Closed
                                         : OrderStatus::Shipped);
    }
    if (orderCount >= 10) {
        auto count = [&](OrderStatus s) { return std::count(statuses.begin(), statuses.end(), s); };
        for (int i = 0; count(OrderStatus::Awaiting) < 2 && i < orderCount; i += 3)
            if (statuses[static_cast<size_t>(i)] == OrderStatus::Shipped)
                statuses[static_cast<size_t>(i)] = OrderStatus::Awaiting;
        for (int i = 1; count(OrderStatus::Closed) < 1 && i < orderCount; i += 3)
            if (statuses[static_cast<size_t>(i)] == OrderStatus::Shipped)
                statuses[static_cast<size_t>(i)] = OrderStatus::Closed;
    }

    std::vector<Order> orders;
    for (OrderStatus status : statuses) orders.push_back(NewOrder(status, now));

    // Parcels on their way: shipped orders and closed ones that had shipped.
    struct Shipment {
        Parcel* parcel;
        const pools::Carrier* carrier;
        bool counts;  // an open shipped order: part of the coverage set
    };
    std::vector<Shipment> shipments;
    for (auto& order : orders) {
        if (order.status == OrderStatus::Closed) order.shipped = random_.Chance(0.5);
        if (order.status == OrderStatus::Shipped) order.shipped = true;
        for (auto& parcel : order.parcels) {
            const auto* carrier = &pools::CarrierNamed(parcel.carrier);
            if (order.shipped)
                shipments.push_back({&parcel, carrier, order.status == OrderStatus::Shipped});
            else
                PlanJourney(parcel, *carrier, random_.Pick(codes::kSigned), random_);
        }
    }
    std::vector<size_t> coverageOrder;
    for (size_t i = 0; i < shipments.size(); ++i)
        if (shipments[i].counts) coverageOrder.push_back(i);
    random_.Shuffle(coverageOrder);
    std::vector<std::string> targets(shipments.size());
    std::vector<bool> forceOld(shipments.size(), false);
    const auto coverage = CoverageTargets();
    for (size_t k = 0; k < coverageOrder.size(); ++k) {
        size_t i = coverageOrder[k];
        if (k < coverage.size()) {
            targets[i] = coverage[k];
            forceOld[i] = coverage[k] == codes::kConsign || coverage[k] == codes::kDeparted;
        }
    }
    for (size_t i = 0; i < shipments.size(); ++i) {
        if (targets[i].empty()) targets[i] = RandomTarget(random_);
        size_t through = PlanJourney(*shipments[i].parcel, *shipments[i].carrier, targets[i], random_);
        double age = AgeInDays(targets[i], forceOld[i], random_);
        RevealPast(*shipments[i].parcel, through, now - static_cast<std::time_t>(age * kDay), random_);
    }

    // Creation times: an order was paid some hours before its first event,
    // and an order still awaiting shipment within the last two days.
    for (auto& order : orders) {
        std::time_t first = now;
        for (const auto& parcel : order.parcels)
            if (!parcel.events.empty()) first = std::min(first, parcel.events.front().time);
        order.created =
            order.shipped ? first - random_.Between(3600, 30 * 3600) : now - random_.Between(600, 2 * 86400);
    }
    DataSet data;
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Order& a, const Order& b) { return a.created > b.created; });
    data.orders = std::move(orders);
    return data;
}

}  // namespace market
