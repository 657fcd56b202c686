#include "tracking/order_passes.h"

#include <vector>

#include "common/patterns.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "platform/regex.h"
#include "tracking/logistics_lookup.h"
#include "tracking/order_tables.h"
#include "tracking/refresh.h"
#include "tracking/sold_orders_query.h"
#include "tracking/tracking_texts.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

int logisticsRetryCount = 5;
int logisticsRetryWaitMs = 2000;

namespace {

using FormBody = platform::Text (*)(int page);

platform::Text RequestSoldOrders(FormBody body, int page)
{
    return platform::TextOfBytes(
        FetchPage(EndpointAddress(EndpointRole::Trade), RequestMethod::Post, body(page)));
}

// The page count read from page 1, or -1 when the reply holds no paging
// figures (failed request, expired sign-in).
int CountPages(FormBody body)
{
    auto paging = platform::AllMatches(patterns::kPaging, RequestSoldOrders(body, 1));
    if (paging.empty()) return -1;
    return platform::ToInt(paging.front()[2]);
}

struct Order {
    platform::Text number;
    platform::Text buyer;
};

// The orders listed on one page; `pageFailed` is set when the page came back
// empty, so that the caller knows its list may be incomplete.
std::vector<Order> OrdersOfPage(FormBody body, int page, bool& pageFailed)
{
    const platform::Text reply = RequestSoldOrders(body, page);
    if (reply.empty()) pageFailed = true;
    std::vector<Order> orders;
    for (const auto& match : platform::AllMatches(patterns::kBuyer, reply))
        orders.push_back({match[2], match[1]});
    return orders;
}

// FetchLogisticsNumbers, asked again a bounded number of times while the
// answer is empty, with window messages handled after every call.
platform::Text FetchLogisticsNumbersPatiently(const platform::Text& orderNumber)
{
    platform::Text numbers = FetchLogisticsNumbers(orderNumber);
    platform::ProcessPendingMessages();
    for (int attempt = 0; numbers.empty() && attempt < logisticsRetryCount; ++attempt) {
        platform::WaitWhileProcessing(logisticsRetryWaitMs);
        numbers = FetchLogisticsNumbers(orderNumber);
        platform::ProcessPendingMessages();
    }
    return numbers;
}

void WriteContinuationRow(platform::GridStore& grid, int row, const platform::Text& logisticsNumber)
{
    grid.SetCell(row, 0, texts::kSameOrderMarker);
    grid.SetCell(row, 1, texts::kSameBuyerMarker);
    grid.SetCell(row, 2, logisticsNumber);
}

// Inserts a newly shipped order at the top: main row 1 with the first
// number, each further number on a continuation row inserted right below it.
void InsertShippedOrderAtTop(const Order& order, const platform::Text& numbers)
{
    platform::GridStore& grid = *高级表格1;
    grid.InsertRowBefore(1);
    grid.SetCell(1, 0, order.number);
    grid.SetCell(1, 1, order.buyer);
    int k = 0;
    for (const auto& number : platform::Split(numbers, ";")) {
        if (++k == 1) {
            grid.SetCell(1, 2, number);
        } else {
            grid.InsertRowBefore(2);
            WriteContinuationRow(grid, 2, number);
        }
        platform::ProcessPendingMessages();
    }
}

void RememberAwaitingOrder(platform::SqliteTable& table, const Order& order)
{
    table.MoveLast();
    table.Add({"ID", "NAME"}, {order.number, order.buyer});
}

// Compares OK1 with this pass's OK2: every remembered order that is no
// longer awaiting shipment has shipped (or was closed).
void ReportShippedOrders()
{
    ok1Table->MoveFirst();
    const int steps = ok1Table->Count();
    for (int step = 0; step < steps && !ok1Table->AtEnd(); ++step) {
        const Order order{ok1Table->Field("ID"), ok1Table->Field("NAME")};
        ok2Table->MoveFirst();
        if (!ok2Table->FindFromCurrent("ID", order.number)) {
            const platform::Text numbers = FetchLogisticsNumbersPatiently(order.number);
            if (!numbers.empty()) {
                // Forgotten once it is reported, or once it turns out closed.
                ok1Table->DeleteCurrent();
                if (numbers != texts::kOrderClosed) InsertShippedOrderAtTop(order, numbers);
            }
            // Still no number: the order stays remembered and the next pass
            // tries it again.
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

}  // namespace

void HarvestShippedOrders()
{
    if (高级表格1 == nullptr) return;
    platform::GridStore& grid = *高级表格1;
    const int pages = CountPages(HarvestFormBody);
    bool pageFailed = false;
    for (int page = 1; page <= pages; ++page) {
        for (const auto& order : OrdersOfPage(HarvestFormBody, page, pageFailed)) {
            int row = grid.AppendRow();
            grid.SetCell(row, 0, order.number);
            grid.SetCell(row, 1, order.buyer);
        }
    }
    if (状态条1 != nullptr)
        状态条1->SetPartText(1, texts::kHarvestCountPrefix + platform::FromInt(grid.RowCount() - 1) +
                                    texts::kHarvestCountSuffix);
    platform::ProcessPendingMessages();
    if (traceLock == nullptr) traceLock = new platform::Lock();
    ExpandLogisticsRows();
    if (时钟1 != nullptr) 时钟1->SetInterval(kRefreshIntervalMs);
}

void ExpandLogisticsRows()
{
    platform::GridStore& grid = *高级表格1;
    if (grid.RowCount() <= 1) return;
    int r = 1;
    while (r <= grid.RowCount() - 1) {
        const platform::Text numbers = FetchLogisticsNumbersPatiently(grid.Cell(r, 0));
        if (numbers == texts::kOrderClosed) {
            grid.DeleteRow(r);
            continue;
        }
        int k = 0;
        for (const auto& number : platform::Split(numbers, ";")) {
            if (++k == 1) {
                grid.SetCell(r, 2, number);
            } else {
                r = r + 1;
                grid.InsertRowBefore(r);
                WriteContinuationRow(grid, r, number);
            }
            platform::ProcessPendingMessages();
            StartTraceThread(r);
            platform::ProcessPendingMessages();
        }
        r = r + 1;
    }
}

void WatchAwaitingOrders()
{
    if (时钟1 != nullptr) 时钟1->SetInterval(0);
    if (高级表格1 == nullptr || orderDb == nullptr || ok1Table == nullptr || ok2Table == nullptr) return;
    const int pages = CountPages(WatchFormBody);
    bool listComplete = pages >= 0;
    for (int page = 1; page <= pages; ++page) {
        bool pageFailed = false;
        for (const auto& order : OrdersOfPage(WatchFormBody, page, pageFailed)) {
            RememberAwaitingOrder(*ok1Table, order);
            RememberAwaitingOrder(*ok2Table, order);
        }
        if (pageFailed) listComplete = false;
    }
    platform::ProcessPendingMessages();
    // Only a complete list of awaiting orders can show that one has left it;
    // after a failed request every remembered order would look shipped.
    if (listComplete) ReportShippedOrders();
    EmptyOk2();
}
