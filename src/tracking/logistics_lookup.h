#pragma once
// The two lookups that turn an order into tracking information: the
// logistics numbers of an order, and the trace of one grid row.
#include "platform/grid_store.h"
#include "platform/text.h"

// The order's logistics numbers joined by ";" in page order, exactly
// "该订单已关闭" for a closed order, or empty text when the page yields no
// number (a failed request included).
platform::Text FetchLogisticsNumbers(const platform::Text& orderNumber);

// Traces one grid row: carrier and waybill into column 3, status word, time
// and text of the latest event into columns 4 to 6, the row's colour, and the
// update notice. The row is named by its identity, so the lookup reaches the
// row it was started for even when rows were inserted above it meanwhile; a
// row deleted meanwhile is left alone. Holds traceLock from first to last step.
void TraceRow(platform::RowId rowId);
// Worker-thread entry: traces the row whose identity is `rowId`.
void TraceThread(int rowId);
// Starts a worker thread on TraceThread for the grid row whose index is now
// `gridRow`; nobody waits for the thread, and a failure to start it is
// ignored.
void StartTraceThread(int gridRow);
