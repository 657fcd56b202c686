#pragma once
// The trace lookup of one grid row: what the trace service tells of the
// row's parcel, written into the row. The lookup queue (trace_queue.h) runs it.
#include "platform/grid_store.h"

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
