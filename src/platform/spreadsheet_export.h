#pragma once
// Saving a table (the rows the grid shows) as a spreadsheet file, safely:
// the file is written in full to a new temporary beside the target, flushed
// to the disk and only then renamed over the target, so the target is
// either left as it was or replaced whole, never half written, and no
// temporary is left behind on failure (see ReplaceFileThrough in
// atomic_file.h for the rules on links, modes and read-only files). A new
// file is made readable by all, less the process's umask.
//
// Safe from any thread; a call writes files of its own and shares nothing.
// It takes as long as the table is large (about a second for 10,000 rows),
// so a window calls it off its user-interface thread or under a busy cursor.
#include "platform/spreadsheet_format.h"
#include "platform/spreadsheet_table.h"
#include "platform/text.h"

namespace platform {

struct ExportResult {
    bool ok = false;
    // On failure, what was being done ("创建临时文件", "写入临时文件",
    // "写入磁盘", "替换目标文件", "检查目标文件") and the system's or the
    // writer's reason, both code page 936, for a message such as
    // "无法保存文件：" + path + "\n" + failedStep + "：" + reason.
    Text failedStep;
    Text reason;
};

// Writes `table` to the file `target` (the file system's own bytes) in
// `format`. Never throws.
ExportResult WriteSpreadsheet(const FilePath& target, SpreadsheetFormat format,
                              const SpreadsheetTable& table);

}  // namespace platform
