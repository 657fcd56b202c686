#pragma once
// Turning an order row into one row per parcel: asking the order's
// logistics numbers, writing them into the row and continuation rows below
// it, and starting their trace lookups. Used by the harvest's expansion and
// by the refresh tick for rows whose numbers stayed empty. User-interface
// thread only; window messages are handled between requests.
#include <vector>

#include "platform/grid_store.h"
#include "platform/text.h"

// FetchLogisticsNumbers, asked again up to logisticsRetryCount times,
// logisticsRetryWaitMs apart (lookup_settings.h), while the answer is empty;
// messages handled after every call.
platform::Text FetchLogisticsNumbersPatiently(const platform::Text& orderNumber);

// Where an order's further numbers go when they are written into rows.
enum class ContinuationOrder {
    // Each continuation row below the one written before it: the rows read
    // in the page's order (the harvest's expansion, the refresh tick).
    PageOrder,
    // Each continuation row right below the order row, pushing the ones
    // written before it down: the rows read in reverse page order (the
    // watch's newly shipped order).
    Reversed,
};
// Whether each row gets its trace lookup as soon as its number is written.
enum class RowLookups { StartAtOnce, LeaveToTick };

// Writes `numbers` (joined by ";", not the closed-order answer) into order
// row `row`: the first into column 2, every further one on a continuation
// row inserted as `order` says. Pending messages are handled after each row
// is written; with RowLookups::StartAtOnce the row's lookup is then started
// and messages handled once more. Returns the index of the order's last row.
int WriteOrderNumbers(int row, const platform::Text& numbers, ContinuationOrder order, RowLookups lookups);

// Asks once more, one request each, for the numbers of order rows whose
// column 2 stayed empty, named by identity; a row that gets numbers is filled
// and expanded as the harvest does, a closed order's row is deleted, a row
// still without numbers is left for the next tick. A row that meanwhile got
// numbers or continuation rows (IsRowWithoutNumbers) is left as it is.
void FillRowsWithoutNumbers(const std::vector<platform::RowId>& rowIds);

// True for an order row (not a continuation row) whose column 2 is empty and
// that has no continuation rows: an order whose answer began with an empty
// piece keeps an empty column 2 on its main row, but it was answered, and
// asking it again would add its further parcels once more.
bool IsRowWithoutNumbers(int row);
