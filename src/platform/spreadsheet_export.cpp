#include "platform/spreadsheet_export.h"

#include <cerrno>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/spreadsheet_csv.h"
#include "platform/spreadsheet_xlsx.h"
#include "platform/system_error_text.h"

namespace platform {
namespace {

// A spreadsheet is a document of the user's, which others may read.
constexpr unsigned kDocumentPermissions = 0666;

Text StepText(ReplaceStep step)
{
    switch (step) {
    case ReplaceStep::None: return Text();
    case ReplaceStep::CheckTarget: return GbkFromUtf8("检查目标文件");
    case ReplaceStep::CreateTemporary: return GbkFromUtf8("创建临时文件");
    case ReplaceStep::Write: return GbkFromUtf8("写入临时文件");
    case ReplaceStep::Flush: return GbkFromUtf8("写入磁盘");
    case ReplaceStep::Rename: return GbkFromUtf8("替换目标文件");
    }
    return Text();
}

ExportResult ResultOf(const ReplaceOutcome& outcome, const std::optional<Text>& writerReason)
{
    if (outcome.Ok()) return ExportResult{true, Text(), Text()};
    // A failure of the writer itself is told in the writer's words.
    const bool writerFailed = outcome.failedStep == ReplaceStep::Write && writerReason;
    return ExportResult{false, StepText(outcome.failedStep),
                        writerFailed ? *writerReason : SystemErrorText(outcome.error)};
}

}  // namespace

ExportResult WriteSpreadsheet(const FilePath& target, SpreadsheetFormat format, const SpreadsheetTable& table)
{
    try {
        std::optional<Text> writerReason;
        ReplaceOutcome outcome;
        if (format == SpreadsheetFormat::Csv) {
            const std::optional<std::string> csv = SpreadsheetCsv(table);
            if (!csv) return ExportResult{false, StepText(ReplaceStep::Write), SystemErrorText(ENOMEM)};
            outcome = ReplaceFileContent(target, *csv, kDocumentPermissions);
        } else {
            // libxlsxwriter writes to a name: the temporary's, made for it.
            outcome = ReplaceFileThrough(
                target,
                [&](int, const std::string& temporary) {
                    Text reason;
                    if (WriteXlsxFile(temporary, table, reason)) return 0;
                    writerReason = reason;
                    return EIO;
                },
                kDocumentPermissions);
        }
        return ResultOf(outcome, writerReason);
    } catch (...) {
        ExportResult result;
        result.reason = SystemErrorText(ENOMEM);
        return result;
    }
}

}  // namespace platform
