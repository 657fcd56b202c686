#include "tracking/order_passes.h"

#include <set>
#include <unordered_set>
#include <vector>

#include "common/grid_columns.h"
#include "common/patterns.h"
#include "common/program_values.h"
#include "common/status_message.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "platform/regex.h"
#include "tracking/logistics_number_fetch.h"
#include "tracking/market_reach.h"
#include "tracking/order_tables.h"
#include "tracking/refresh_timer.h"
#include "tracking/row_expansion.h"
#include "tracking/sold_orders_query.h"
#include "tracking/tick_report.h"
#include "tracking/tracking_texts.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

bool harvestPending = false;

namespace {

using FormBody = platform::Text (*)(int page);

// Orders that left the awaiting list but whose numbers stayed empty after
// the patient asking of their first pass; later passes ask them once.
std::set<platform::Text> ordersAskedPatiently;

PageReply RequestSoldOrders(FormBody body, int page)
{
    return FetchPageReply(EndpointAddress(EndpointRole::Trade), RequestMethod::Post, body(page));
}

// The page count read from page 1, or -1 when the reply holds no usable
// paging figures (failed request, expired sign-in, a malformed count); the
// pass's `reach` notes the reply, and an unread count.
int CountPages(FormBody body, MarketReach& reach)
{
    const PageReply reply = RequestSoldOrders(body, 1);
    const int pages = PageCountOfReply(platform::TextOfBytes(reply.body));
    reach.NoteReply(reply, pages >= 0);
    if (pages < 0) reach.NoteUnreadPage();
    return pages;
}

struct Order {
    platform::Text number;
    platform::Text buyer;
};

// The orders listed on one page; `pageFailed` is set when the page came back
// without the list, so that the caller knows its list may be incomplete.
// The pass's `reach` notes the reply.
std::vector<Order> OrdersOfPage(FormBody body, int page, bool& pageFailed, MarketReach& reach)
{
    const PageReply answer = RequestSoldOrders(body, page);
    const platform::Text reply = platform::TextOfBytes(answer.body);
    const bool failed = IsFailedListPage(reply);
    reach.NoteReply(answer, !failed);
    if (failed) pageFailed = true;
    std::vector<Order> orders;
    for (const auto& match : platform::AllMatches(patterns::kBuyer, reply))
        orders.push_back({match[2], match[1]});
    return orders;
}

// Inserts a newly shipped order at the top: main row 1 with the first
// number, each further number on a continuation row inserted right below it.
// No lookup is started here.
void InsertShippedOrderAtTop(const Order& order, const platform::Text& numbers)
{
    platform::GridStore& grid = *高级表格1;
    grid.InsertRowBefore(1);
    grid.SetCell(1, kOrderNumberColumn, order.number);
    grid.SetCell(1, kBuyerColumn, order.buyer);
    WriteOrderNumbers(1, numbers, ContinuationOrder::Reversed, RowLookups::LeaveToTick);
}

void RememberAwaitingOrder(platform::SqliteTable& table, const Order& order)
{
    table.MoveLast();
    table.Add({"ID", "NAME"}, {order.number, order.buyer});
}

// The numbers of an order that has left the awaiting list: asked patiently
// on its first pass, once on every later one.
platform::Text NumbersOfShippedOrder(const platform::Text& orderNumber)
{
    platform::Text numbers;
    if (ordersAskedPatiently.count(orderNumber) > 0) {
        numbers = FetchLogisticsNumbers(orderNumber);
        platform::ProcessPendingMessages();
    } else {
        numbers = FetchLogisticsNumbersPatiently(orderNumber);
    }
    if (numbers.empty()) {
        ordersAskedPatiently.insert(orderNumber);
    } else {
        ordersAskedPatiently.erase(orderNumber);
    }
    return numbers;
}

bool GridHoldsOrder(const platform::GridStore& grid, const platform::Text& orderNumber)
{
    const int rowCount = grid.RowCount();
    for (int r = 1; r < rowCount; ++r)
        if (grid.Cell(r, kOrderNumberColumn) == orderNumber) return true;
    return false;
}

// Compares OK1 with this pass's OK2: every remembered order that is no
// longer awaiting shipment has shipped (or was closed). One that the grid
// already holds (a retried harvest listed it meanwhile) is forgotten as
// reported without a second row.
void ReportShippedOrders()
{
    ok1Table->MoveFirst();
    const int steps = ok1Table->Count();
    for (int step = 0; step < steps && !ok1Table->AtEnd(); ++step) {
        const Order order{ok1Table->Field("ID"), ok1Table->Field("NAME")};
        ok2Table->MoveFirst();
        const bool stillAwaiting = ok2Table->FindFromCurrent("ID", order.number);
        if (!stillAwaiting && GridHoldsOrder(*高级表格1, order.number)) {
            ok1Table->DeleteCurrent();
        } else if (!stillAwaiting) {
            const platform::Text numbers = NumbersOfShippedOrder(order.number);
            if (!numbers.empty()) {
                // Forgotten once it is reported, or once it turns out closed.
                ok1Table->DeleteCurrent();
                if (numbers != texts::kOrderClosed) InsertShippedOrderAtTop(order, numbers);
            }
            // Still no number: the order stays remembered and the next pass
            // asks it again.
        }
        ok1Table->MoveNext();
    }
}

void EmptyOk2()
{
    ok2Table->Close();
    platform::ProcessPendingMessages();
    orderDb->Execute("DROP TABLE OK2");
    platform::ProcessPendingMessages();
    orderDb->Execute(CreateOrderTableStatement("OK2"));
    ok2Table->Open(*orderDb, "OK2");
    platform::ProcessPendingMessages();
}

// The order numbers on the grid's order rows.
std::unordered_set<platform::Text> OrdersInGrid(const platform::GridStore& grid)
{
    std::unordered_set<platform::Text> orders;
    const int rowCount = grid.RowCount();
    for (int r = 1; r < rowCount; ++r) orders.insert(grid.Cell(r, kOrderNumberColumn));
    orders.erase(texts::kSameOrderMarker);
    return orders;
}

// Expands the order rows from `firstRow` on (see ExpandLogisticsRows).
void ExpandRowsFrom(int firstRow)
{
    platform::GridStore& grid = *高级表格1;
    int r = firstRow;
    while (r >= 1 && r <= grid.RowCount() - 1) {
        const platform::Text numbers = FetchLogisticsNumbersPatiently(grid.Cell(r, kOrderNumberColumn));
        if (numbers == texts::kOrderClosed) {
            grid.DeleteRow(r);
            continue;
        }
        r = WriteOrderNumbers(r, numbers, ContinuationOrder::PageOrder, RowLookups::StartAtOnce) + 1;
    }
}

// The harvest's steps up to its expansion: lists the shipped orders page by
// page, appending those the grid does not yet hold (a page that comes back
// without the list is asked again once), reports the count or the failure,
// and expands the appended rows. A harvest that could not read its page
// count, or lost a page, stays pending for the next refresh tick.
void ListAndExpandShippedOrders()
{
    platform::GridStore& grid = *高级表格1;
    const std::unordered_set<platform::Text> held = OrdersInGrid(grid);
    const int firstNewRow = grid.RowCount();
    MarketReach reach;
    const int pages = CountPages(HarvestFormBody, reach);
    bool complete = pages >= 0;
    for (int page = 1; page <= pages; ++page) {
        bool pageFailed = false;
        std::vector<Order> orders = OrdersOfPage(HarvestFormBody, page, pageFailed, reach);
        if (pageFailed) {
            pageFailed = false;
            orders = OrdersOfPage(HarvestFormBody, page, pageFailed, reach);
            if (pageFailed) {
                complete = false;
                reach.NoteUnreadPage();
            }
        }
        for (const auto& order : orders) {
            if (held.count(order.number) > 0) continue;
            int row = grid.AppendRow();
            grid.SetCell(row, kOrderNumberColumn, order.number);
            grid.SetCell(row, kBuyerColumn, order.buyer);
        }
    }
    harvestPending = !complete;
    NoteListPass(reach);
    ShowStatusMessage(complete ? texts::kHarvestCountPrefix + platform::FromInt(grid.RowCount() - 1) +
                                     texts::kHarvestCountSuffix
                               : texts::kHarvestFailed);
    platform::ProcessPendingMessages();
    if (traceLock == nullptr) traceLock = new platform::Lock();
    ExpandRowsFrom(firstNewRow);
}

}  // namespace

void HarvestShippedOrders()
{
    if (高级表格1 != nullptr) {
        try {
            ListAndExpandShippedOrders();
        } catch (...) {
            // Out of memory or a failing control: the next tick tries again.
            harvestPending = true;
        }
    }
    ArmRefreshTimer();
}

void RetryHarvestIfPending()
{
    if (!harvestPending || 高级表格1 == nullptr) return;
    try {
        ListAndExpandShippedOrders();
    } catch (...) {
        harvestPending = true;
    }
}

void ExpandLogisticsRows()
{
    if (高级表格1 == nullptr || 高级表格1->RowCount() <= 1) return;
    try {
        ExpandRowsFrom(1);
    } catch (...) {
        // Out of memory or a failing control: the rows not yet expanded
        // keep no logistics number, and every refresh tick asks their
        // orders again.
    }
}

void WatchAwaitingOrders()
{
    try {
        if (时钟1 != nullptr) 时钟1->SetInterval(0);
        if (高级表格1 == nullptr || orderDb == nullptr || ok1Table == nullptr || ok2Table == nullptr) return;
        MarketReach reach;
        const int pages = CountPages(WatchFormBody, reach);
        bool listComplete = pages >= 0;
        for (int page = 1; page <= pages; ++page) {
            bool pageFailed = false;
            for (const auto& order : OrdersOfPage(WatchFormBody, page, pageFailed, reach)) {
                RememberAwaitingOrder(*ok1Table, order);
                RememberAwaitingOrder(*ok2Table, order);
            }
            if (pageFailed) {
                listComplete = false;
                reach.NoteUnreadPage();
            }
        }
        NoteListPass(reach);
        platform::ProcessPendingMessages();
        // Only a complete list of awaiting orders can show that one has left
        // it; after a failed request every remembered order would look shipped.
        if (listComplete) ReportShippedOrders();
        EmptyOk2();
    } catch (...) {
        // Out of memory, a failing control or database: the orders that
        // shipped since are found by a later tick's watch, as the awaiting
        // orders stay remembered; the timer stopped above is armed again by
        // the pass that follows (the harvest, or the end of the tick).
    }
}
