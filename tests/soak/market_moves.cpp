#include "tests/soak/market_moves.h"

#include <ctime>
#include <vector>

namespace soak {
namespace {

constexpr int kTicksBeforeLeavingAwaiting = 2;
constexpr double kShipShare = 0.3;
constexpr double kCloseAwaitingShare = 0.03;
constexpr double kAdvanceShare = 0.6;
constexpr double kCloseHarvestedShare = 0.1;
constexpr double kNewOrderShare = 0.35;
constexpr int kFewestAwaiting = 3;

}  // namespace

MarketMoves::MarketMoves(market::Market& market, std::uint64_t seed)
    : market_(market), generator_(seed ^ 0x50a4ull), random_(seed)
{}

bool MarketMoves::Chance(double share)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < share;
}

void MarketMoves::NoteStartOfWork()
{
    for (const auto& order : market_.Snapshot().orders) {
        if (order.status == market::OrderStatus::Shipped) harvested_.insert(order.id);
        if (order.status == market::OrderStatus::Awaiting) ticksAwaiting_[order.id] = 0;
    }
}

void MarketMoves::NoteTick()
{
    ++ticks_;
    for (const auto& order : market_.Snapshot().orders)
        if (order.status == market::OrderStatus::Awaiting) ++ticksAwaiting_[order.id];
}

int MarketMoves::ShippedAfterTick(const market::Text& orderId) const
{
    const auto found = shippedAfter_.find(orderId);
    return found == shippedAfter_.end() ? 0 : found->second;
}

void MarketMoves::AddAwaitingOrder()
{
    market::Order order = generator_.NewAwaitingOrder(std::time(nullptr));
    market::DataSet data = market_.Snapshot();
    if (data.FindOrder(order.id) != nullptr) return;  // the market's own number: skipped
    for (const auto& parcel : order.parcels)
        if (data.FindParcel(parcel.logisticsNumber) != nullptr) return;
    ticksAwaiting_[order.id] = 0;
    data.Insert(std::move(order));
    market_.ReplaceData(std::move(data));
    ++counts_.newOrders;
}

void MarketMoves::Move()
{
    const std::time_t now = std::time(nullptr);
    const market::DataSet data = market_.Snapshot();
    int awaiting = 0;
    std::vector<market::Text> openHarvested;
    for (const auto& order : data.orders) {
        if (order.status == market::OrderStatus::Awaiting) {
            ++awaiting;
            if (ticksAwaiting_[order.id] < kTicksBeforeLeavingAwaiting) continue;
            if (Chance(kShipShare)) {
                if (!market_.Ship(order.id, now)) continue;
                shippedAfter_[order.id] = ticks_;
                ++counts_.shipped;
            } else if (Chance(kCloseAwaitingShare) && market_.Close(order.id)) {
                closedAwaiting_.insert(order.id);
                ++counts_.closedAwaiting;
            }
            continue;
        }
        if (!order.shipped) continue;
        if (order.status == market::OrderStatus::Shipped && harvested_.count(order.id) > 0)
            openHarvested.push_back(order.id);
        for (const auto& parcel : order.parcels)
            if (!parcel.upcoming.empty() && Chance(kAdvanceShare))
                counts_.advancedParcels += market_.AdvanceParcel(parcel.logisticsNumber, now) ? 1 : 0;
    }
    if (!openHarvested.empty() && Chance(kCloseHarvestedShare)) {
        const auto pick = std::uniform_int_distribution<size_t>(0, openHarvested.size() - 1)(random_);
        counts_.closedShipped += market_.Close(openHarvested[pick]) ? 1 : 0;
    }
    if (awaiting < kFewestAwaiting || Chance(kNewOrderShare)) AddAwaitingOrder();
}

}  // namespace soak
