#pragma once
// The demo marketplace's data: orders, their parcels and the trace events of
// each parcel. Every text is in code page 936, as the marketplace serves it.
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace market {

using platform::Text;

// One event of a parcel's trace, as the trace service lists it.
struct TraceEvent {
    std::string action;  // carrier action code, e.g. "CONSIGN"
    std::time_t time = 0;
    Text desc;
};

// An event still to come: it gets its time when the time model reveals it.
struct PlannedEvent {
    std::string action;
    Text desc;
};

struct Parcel {
    Text logisticsNumber;               // the logistics order code ("LP00…"), the trace key
    Text mailNo;                        // the carrier's waybill number
    Text carrier;                       // carrier name, e.g. "圆通速递"
    std::vector<TraceEvent> events;     // revealed so far, oldest first
    std::deque<PlannedEvent> upcoming;  // still to come, in order
};

enum class OrderStatus {
    Awaiting,  // paid, not shipped: listed by the awaiting-orders query
    Shipped,   // listed by the shipped-orders query
    Closed,    // closed; listed as shipped when it had shipped before
};

struct Order {
    Text id;
    Text buyer;
    Text itemTitle;
    std::time_t created = 0;
    OrderStatus status = OrderStatus::Awaiting;
    bool shipped = false;  // has left the seller (also true for a closed order that had)
    std::vector<Parcel> parcels;
};

// All orders, newest first (the order in which the sold-orders query lists them).
struct DataSet {
    std::vector<Order> orders;

    Order* FindOrder(const Text& id);
    const Order* FindOrder(const Text& id) const;
    Parcel* FindParcel(const Text& logisticsNumber);
    const Parcel* FindParcel(const Text& logisticsNumber) const;
    // Puts a new order in its place by creation time (newest first).
    void Insert(Order order);
};

// Which list of the sold-orders query an order appears in.
bool ListedAsShipped(const Order& order);
bool ListedAsAwaiting(const Order& order);

}  // namespace market
