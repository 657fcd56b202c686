#pragma once
// Saving the rows of the order grid 高级表格1 that a status filter entry
// matches as a spreadsheet file (.xlsx or .csv): the table to write, the
// name the save dialog proposes, the folder it starts in (kept from one
// export to the next under the current user in the registry: key
// "Software\Dorvan\Export", text value "Folder") and the export itself,
// which tells the seller in the status bar or in a message box how it went.
#include <array>
#include <ctime>
#include <vector>

#include "common/grid_columns.h"
#include "platform/grid_store.h"
#include "platform/spreadsheet_format.h"
#include "platform/spreadsheet_table.h"
#include "platform/text.h"

// The rows of `rows` (as GridStore::ReadRows gives them) that filter entry
// `filterCode` matches, top to bottom, under a title row of the columns
// 订单编号, 买家名称, 快递单号, 物流状态, 最新更新时间, 最新物流信息 and, last,
// the logistics number the grid keeps out of sight; each column as wide as
// `gridWidths` says for it (indexed by grid column). A continuation row
// carries the order number and buyer of its order's main row instead of the
// grid's "同上" markers, whether or not the filter matches the main row; one
// whose main row is gone keeps its own texts. A row keeps its background,
// and a row marked changed is bold. Never throws: out of memory, the table
// comes back empty.
platform::SpreadsheetTable ExportTableOf(const std::vector<platform::GridRowSnapshot>& rows, int filterCode,
                                         const std::array<int, kGridColumnCount>& gridWidths);

// The file name the save dialog proposes, without an extension (code page
// 936): "物流跟踪_" + the seller's account name + "_" + yyyyMMdd-HHmm of
// `localTime`. Characters of the account name that a file name cannot hold
// on some system (/ \ : * ? " < > |, control characters, a first ".", and
// any byte that is not a character of code page 936) become "_"; a
// double-byte character stays whole, whatever its trail byte. An account
// name longer than 100 bytes is cut at a character's end; without one the
// name is "物流跟踪_" + the time.
platform::Text DefaultExportName(const platform::Text& sellerNick, const std::tm& localTime);

// The folder the last export was saved in (code page 936), or empty text.
platform::Text KeptExportFolder();
// Keeps `folder` (code page 936) for the next export; a failed write is not
// reported.
void KeepExportFolder(const platform::Text& folder);

// The seller pressed Save on the export dialog: reads the grid's rows once,
// and writes the rows that entry `filterCode` matches to the file named
// `typedName` (the file system's own bytes, as typed: the extension of
// `chosen` is added unless the name ends in ".xlsx" or ".csv",
// SpreadsheetNameOf). Without a matching row nothing is written and the
// status bar says so. Written, the status bar says how many rows went to
// which file and the file's folder is kept for the next export; not
// written, a message box names the file, the step that failed and why (an
// existing file is then left as it was). Runs on the user-interface thread
// and takes as long as the file does (about a second for 10,000 rows).
void ExportGridRows(const platform::FilePath& typedName, platform::SpreadsheetFormat chosen, int filterCode);
