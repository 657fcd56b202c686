#pragma once
// The two passes over the sold-orders query that fill the order grid: the
// shipped-order harvest at the start of work, and the awaiting-orders watch
// at the start of work and at every refresh tick. Both run on the
// user-interface thread and let window messages be handled between requests.

// Lists every shipped order into the grid, expands each into one row per
// parcel with a trace lookup per row, and arms the refresh timer. A page
// that comes back without the list is asked again once. When the page count
// cannot be read (failed request, expired sign-in, a malformed count) or a
// page stays unread, the status bar says that reading the orders failed and
// the harvest stays pending: the refresh ticks run it again.
void HarvestShippedOrders();
// Run by a refresh tick after its watch pass: while the harvest is pending,
// runs it again, appending only orders that the grid does not yet hold and
// expanding the appended rows; the timer is left to the tick.
void RetryHarvestIfPending();
// Asks every grid row's order for its logistics numbers, adds continuation
// rows, drops closed orders and starts one trace lookup per row.
void ExpandLogisticsRows();
// Remembers the orders awaiting shipment and inserts, at the top of the grid,
// every remembered order that has shipped since the last pass. An order that
// has left the awaiting list without logistics numbers stays remembered; it
// is asked patiently (below) on its first pass and once on every later one.
void WatchAwaitingOrders();

// True while the shipped-order harvest has not read the whole list: set and
// cleared by the harvest, read by the refresh tick (user-interface thread).
extern bool harvestPending;

// None of these routines raises. How patiently they ask for an order's
// logistics numbers: tracking/lookup_settings.h.
