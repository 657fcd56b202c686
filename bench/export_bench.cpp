// Saving the order grid's rows as a spreadsheet: 10,000 rows of the kind a
// busy seller's grid holds (19-digit order numbers, Chinese buyers and
// trace texts, the status colours, orders of several parcels, some rows
// marked changed) read from a grid store, made into the table and written
// as .xlsx and as .csv. Prints the time of each step (the best and the
// middle of a few runs), the file sizes and the memory each step needed
// above what the process held before it (peak resident, VmHWM, after the
// memory freed before was given back to the system), and
// whether a whole export stays within a second. No display needed.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actions/export_rows.h"
#include "common/grid_columns.h"
#include "common/status_filter.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "platform/grid_store.h"
#include "platform/spreadsheet_export.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using platform::GbkFromUtf8;
using platform::Text;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;
constexpr int kRuns = 5;
constexpr double kTargetMs = 1000.0;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// The process's peak resident size over the whole run, kept across the
// resets of ResetPeak.
long processPeakKb = 0;

long ProcessPeakKb()
{
    return std::max(processPeakKb, StatusKb("VmHWM"));
}

// Starts the peak resident size afresh from the present one (Linux 4.0 on).
void ResetPeak()
{
    processPeakKb = ProcessPeakKb();
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Step {
    double bestMs = 0;
    double middleMs = 0;
    long extraPeakKb = 0;  // the most the step held above the resident size it began with
};

// Runs `work` kRuns times; each run's peak is measured from its own start.
Step Measure(const std::function<void()>& work)
{
    std::vector<double> times;
    long extra = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Memory freed by the steps before goes back to the system first, so
        // that the step's peak shows what it needs, not what it reused.
        malloc_trim(0);
        ResetPeak();
        const long before = StatusKb("VmRSS");
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        extra = std::max(extra, StatusKb("VmHWM") - before);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], extra};
}

void Report(const char* what, const Step& step)
{
    std::printf("%-44s best %8.1f ms  middle %8.1f ms  peak +%7ld KB\n", what, step.bestMs, step.middleMs,
                step.extraPeakKb);
}

// Texts that vary from row to row as a real grid's do.
const char* const kBuyers[] = {"买家昵称示例", "tb_8273645",       "小王的店铺采购", "张三丰123",
                               "李四",         "快乐的小猫咪2019", "王五_shop",      "赵六六六"};
const char* const kCarriers[] = {"中通快递", "圆通速递", "韵达快递", "申通快递", "顺丰速运", "极兔速递"};
const char* const kEvents[] = {
    "【杭州市】快件已到达杭州转运中心，正发往下一站，请耐心等待",
    "【上海市】您的快件已由本人签收，如有疑问请电联快递员：张师傅【13812345678】，感谢您使用中通快递，期待再"
    "次为您服务",
    "【广州市】快件已揽收，揽收网点：广州白云区三元里营业部",
    "【北京市】快件正在派送中，派件员：李师傅，电话：13912345678，请保持电话畅通",
    "【成都市】快件已存放至菜鸟驿站，请凭取件码 8-2-3041 及时取件",
    "【深圳市】买家拒收，快件正在退回",
};

struct StatusOf {
    Text word;
    std::optional<platform::ColourRef> colour;
};

void FillGrid(platform::GridStore& grid)
{
    const std::vector<StatusOf> statuses = {
        {texts::kSigned, status_colours::kSigned},
        {texts::kSignedByAgent, status_colours::kSignedByAgent},
        {texts::kShipped, status_colours::kShipped},
        {texts::kTransitWarehouse, status_colours::kTransitWarehouse},
        {texts::kDelivering, status_colours::kDelivering},
        {texts::kRefused, status_colours::kRefused},
        {texts::kInTransit, status_colours::kOverdue},
        {texts::kInTransit, std::nullopt},
    };
    platform::RowId main = platform::kNoRow;
    for (int i = 0; i < kRows; ++i) {
        const int r = grid.AppendRow();
        // About one row in six is a further parcel of the order above it.
        const bool continuation = i % 6 == 5;
        if (continuation) {
            grid.SetCell(r, kOrderNumberColumn, texts::kSameOrderMarker);
            grid.SetCell(r, kBuyerColumn, texts::kSameBuyerMarker);
            grid.SetMainRowOfId(grid.IdOfRow(r), main);
        } else {
            grid.SetCell(r, kOrderNumberColumn, "35" + std::to_string(12345678901234567LL + i * 7919LL));
            grid.SetCell(r, kBuyerColumn, GbkFromUtf8(kBuyers[i % 8]));
            main = grid.IdOfRow(r);
        }
        grid.SetCell(r, kLogisticsNumberColumn, "LP00" + std::to_string(400000000 + i));
        grid.SetCell(r, kWaybillColumn,
                     GbkFromUtf8(kCarriers[i % 6]) + " 7" + std::to_string(312345678901LL + i * 13LL));
        const StatusOf& status = statuses[static_cast<std::size_t>(i * 7 % 8)];
        grid.SetCell(r, kStatusColumn, status.word);
        char time[32];
        std::snprintf(time, sizeof time, "2024-05-%02d %02d:%02d:%02d", 1 + i % 28, i % 24, i % 60,
                      (i * 7) % 60);
        grid.SetCell(r, kEventTimeColumn, time);
        grid.SetCell(r, kEventTextColumn, GbkFromUtf8(kEvents[i % 6]));
        if (status.colour) grid.SetBackground(r, 0, kLastGridColumn, *status.colour);
        if (i % 50 == 0) grid.MarkChangedOfId(grid.IdOfRow(r));
    }
}

long long FileBytes(const std::string& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? -1 : static_cast<long long>(size);
}

}  // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "dorvan-export-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    std::printf("resident at start: %ld KB\n", StatusKb("VmRSS"));

    platform::GridStore grid(kGridColumnCount);
    FillGrid(grid);
    std::array<int, kGridColumnCount> widths{};
    for (const GridColumnInfo& info : kGridColumns)
        widths[static_cast<std::size_t>(info.column)] = info.width;
    std::printf("resident with %d rows in the grid: %ld KB\n", kRows, StatusKb("VmRSS"));

    std::vector<platform::GridRowSnapshot> rows;
    Report("read the grid's rows (ReadRows)", Measure([&] { rows = grid.ReadRows(); }));
    platform::SpreadsheetTable table;
    Report("make the table (ExportTableOf, every row)",
           Measure([&] { table = ExportTableOf(rows, kFilterAll, widths); }));
    std::printf("%-44s %zu rows\n", "", table.rows.size());

    bool withinTarget = true;
    for (const platform::SpreadsheetFormat format :
         {platform::SpreadsheetFormat::Xlsx, platform::SpreadsheetFormat::Csv}) {
        const std::string target = folder + "/rows" + platform::SpreadsheetExtension(format);
        bool ok = true;
        const Step write = Measure([&] { ok = ok && platform::WriteSpreadsheet(target, format, table).ok; });
        const std::string what = std::string("write ") + platform::SpreadsheetExtension(format);
        Report(what.c_str(), write);
        // The whole export as the seller waits for it: read, table, file.
        const Step whole = Measure([&] {
            const auto snapshot = grid.ReadRows();
            ok = ok &&
                 platform::WriteSpreadsheet(target, format, ExportTableOf(snapshot, kFilterAll, widths)).ok;
        });
        const std::string wholeWhat =
            std::string("whole export to ") + platform::SpreadsheetExtension(format);
        Report(wholeWhat.c_str(), whole);
        std::printf("%-44s %lld bytes%s\n", "", FileBytes(target), ok ? "" : "  (A WRITE FAILED)");
        withinTarget = withinTarget && ok && whole.middleMs <= kTargetMs;
    }
    std::printf("peak resident of the process: %ld KB\n", ProcessPeakKb());
    std::printf("whole export within %.0f ms (middle of %d runs): %s\n", kTargetMs, kRuns,
                withinTarget ? "yes" : "NO");

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return withinTarget ? 0 : 1;
}
