#pragma once
// The two lookups that turn an order into tracking information: the
// logistics numbers of an order, and the trace of one grid row.
#include "platform/grid_store.h"
#include "platform/text.h"
#include "web/fetch_page.h"

// The order's logistics numbers joined by ";" in page order, exactly
// "该订单已关闭" for a closed order, or empty text when the page yields no
// number: callers ask again. A failed request and a reply cut in the middle
// (whose later parcels would be missing) give no page at all (FetchPage),
// so they too come back empty.
platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber);
// The same, telling in `verdict` what the reply showed of the marketplace
// (answered, signed out, unreachable: web/fetch_page.h).
platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber, ReplyVerdict& verdict);

// Traces one grid row: carrier and waybill into column 3, status word, time
// and text of the latest event into columns 4 to 6, the row's colour, the
// update notice, and the changed mark of a row whose word changed
// (grid_store.h). The row is named by its identity, so the lookup reaches the
// row it was started for even when rows were inserted above it meanwhile; a
// row deleted meanwhile is left alone. Holds traceLock from first to last step.
// Runs on the lookup worker (trace_queue.h); it reads no program-wide value
// that the user-interface thread frees: the update notice (cursor, balloon
// with the seller's name, sound) is posted to the user-interface thread,
// which finds the row by identity when it carries the notice out. True when
// the marketplace answered the trace request (VerdictOf, web/fetch_page.h),
// whatever the reply held.
bool TraceRow(platform::RowId rowId);
// Starts the trace lookup of the grid row whose index is now `gridRow`: the
// row's identity joins the lookup queue (trace_queue.h) unless it is already
// waiting there. Returns at once; nobody waits for the lookup.
void StartTraceThread(int gridRow);
