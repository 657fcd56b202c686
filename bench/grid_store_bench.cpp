// The order grid under load: filling it at the bottom and at the top, with
// and without a live view, and trace-like writes from four worker threads
// while the view repaints. Needs a display (run under xvfb-run).
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/grid_columns.h"
#include "platform/grid_store.h"
#include "platform/qt/qt_grid.h"
#include "platform/text.h"

namespace {

using platform::GridStore;
using platform::Text;
using Clock = std::chrono::steady_clock;

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Report(const char* what, int operations, Clock::duration elapsed)
{
    const double micro = std::chrono::duration<double, std::micro>(elapsed).count();
    std::printf("%-58s %8d ops %10.3f us/op %9.1f ms total  peak %ld KB\n", what, operations,
                micro / operations, micro / 1000.0, PeakKilobytes());
}

Clock::duration Time(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return Clock::now() - start;
}

// Texts of the sizes the grid holds: order number, buyer, logistics number.
struct RowTexts {
    Text buyer = platform::GbkFromUtf8("买家昵称示例");
    Text carrierAndWaybill = platform::GbkFromUtf8("中通快递") + "7312345678901";
    Text status = platform::GbkFromUtf8("运送中");
    Text time = "2024-05-06 13:45:12";
    Text description = platform::GbkFromUtf8("【杭州市】快件已到达杭州转运中心，正发往下一站，请耐心等待");
};

void FillRow(GridStore& store, int row, int i, const RowTexts& texts)
{
    store.SetCell(row, 0, "3512345678" + std::to_string(100000000 + i));
    store.SetCell(row, 1, texts.buyer);
    store.SetCell(row, 2, "LP00" + std::to_string(400000000 + i));
    store.SetCell(row, 3, texts.carrierAndWaybill);
    store.SetCell(row, 4, texts.status);
    store.SetCell(row, 5, texts.time);
    store.SetCell(row, 6, texts.description);
}

// Counts paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A grid on a live view; the grid is its own store.
std::unique_ptr<platform::qt::QtGrid> ShowView()
{
    auto view = std::make_unique<platform::qt::QtGrid>(kGridColumnCount);
    view->resize(1182, 640);
    view->show();
    QApplication::processEvents();
    return view;
}

constexpr int kRows = 10000;

void BenchStoreOnly(const RowTexts& texts)
{
    GridStore store(kGridColumnCount);
    Report("store only: append row + 7 cells", kRows, Time([&] {
               for (int i = 0; i < kRows; ++i) FillRow(store, store.AppendRow(), i, texts);
           }));
    GridStore top(kGridColumnCount);
    Report("store only: insert at row 1 + 7 cells", kRows, Time([&] {
               for (int i = 0; i < kRows; ++i) FillRow(top, top.InsertRowBefore(1), i, texts);
           }));
    // Worst case for the identity index: every lookup follows an insert
    // above the row looked up.
    const platform::RowId last = top.IdOfRow(top.RowCount() - 1);
    Report("store only: insert at row 1 + RowOfId of the last row", 1000, Time([&] {
               for (int i = 0; i < 1000; ++i) {
                   top.InsertRowBefore(1);
                   if (top.RowOfId(last) != top.RowCount() - 1) std::puts("lost the row");
               }
           }));
    Report("store only: RowOfId without changes", 100000, Time([&] {
               for (int i = 0; i < 100000; ++i) (void)top.RowOfId(last);
           }));
}

// Rows are added on the user-interface thread; waiting events (repaints
// among them) are handled every `eventsEvery` rows, as the order passes do.
void BenchWithView(const RowTexts& texts, int eventsEvery)
{
    const std::string every = std::to_string(eventsEvery);
    const auto fill = [&](const std::string& what, const std::function<int(GridStore&)>& addRow) {
        auto view = ShowView();
        GridStore& store = *view;
        Report(("live view, events every " + every + " rows: " + what).c_str(), kRows, Time([&] {
                   for (int i = 0; i < kRows; ++i) {
                       FillRow(store, addRow(store), i, texts);
                       if (i % eventsEvery == 0) QApplication::processEvents();
                   }
                   QApplication::processEvents();
               }));
    };
    fill("append + 7 cells", [](GridStore& store) { return store.AppendRow(); });
    fill("insert at 1 + 7 cells", [](GridStore& store) { return store.InsertRowBefore(1); });
}

// Four workers each trace their own quarter of the rows by identity: four
// cell writes and one row colour per trace, as a trace lookup does.
void BenchWorkerWrites(const RowTexts& texts)
{
    constexpr int kWorkers = 4;
    constexpr int kCellWrites = 100000;
    auto view = ShowView();
    GridStore& store = *view;
    for (int i = 0; i < kRows; ++i) FillRow(store, store.AppendRow(), i, texts);
    QApplication::processEvents();
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);

    std::vector<platform::RowId> ids;
    for (int row = 1; row < store.RowCount(); ++row) ids.push_back(store.IdOfRow(row));
    // Keep rows of every worker on screen, so the writes are really repainted.
    std::atomic<int> running{kWorkers};
    const auto elapsed = Time([&] {
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w) {
            workers.emplace_back([&, w] {
                const int traces = kCellWrites / kWorkers / 4;
                for (int t = 0; t < traces; ++t) {
                    const platform::RowId id = ids[(t * kWorkers + w) % 40];
                    const Text round = std::to_string(t);
                    store.SetCellOfId(id, 3, texts.carrierAndWaybill + round);
                    store.SetCellOfId(id, 4, texts.status);
                    store.SetCellOfId(id, 5, texts.time);
                    store.SetCellOfId(id, 6, texts.description + round);
                    store.SetBackgroundOfId(id, 0, 6, 0x00FF8080 + (t & 0x7F));
                }
                --running;
            });
        }
        while (running > 0) QApplication::processEvents();
        for (auto& worker : workers) worker.join();
        QApplication::processEvents();
    });
    Report("live view: cell write from 4 threads (+1 colour per 4)", kCellWrites, elapsed);
    std::printf("%-58s %8d paints of the grid during those writes\n", "", counter.paints);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const RowTexts texts;
    std::printf("peak at start: %ld KB\n", PeakKilobytes());
    BenchStoreOnly(texts);
    BenchWithView(texts, 100);
    BenchWithView(texts, kRows);
    BenchWorkerWrites(texts);
    return 0;
}
