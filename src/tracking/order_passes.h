#pragma once
// The two passes over the sold-orders query that fill the order grid: the
// shipped-order harvest at the start of work, and the awaiting-orders watch
// at the start of work and at every refresh tick. Both run on the
// user-interface thread and let window messages be handled between requests.

// Lists every shipped order into the grid, expands each into one row per
// parcel with a trace lookup per row, and arms the refresh timer.
void HarvestShippedOrders();
// Asks every grid row's order for its logistics numbers, adds continuation
// rows, drops closed orders and starts one trace lookup per row.
void ExpandLogisticsRows();
// Remembers the orders awaiting shipment and inserts, at the top of the grid,
// every remembered order that has shipped since the last pass.
void WatchAwaitingOrders();

// An order whose logistics numbers come back empty is asked again this many
// times, this many milliseconds apart (messages handled while waiting).
extern int logisticsRetryCount;
extern int logisticsRetryWaitMs;
