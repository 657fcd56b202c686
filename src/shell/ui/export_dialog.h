#pragma once
// The dialog that saves the rows of the order grid the seller is looking at
// as a spreadsheet file.
class QWidget;

// Asks where to save the rows that status filter entry `filterCode` matches
// (Qt's own save dialog, in Chinese, "导出表格", over `owner`): an Excel
// workbook (.xlsx, chosen at first) or a CSV file, in the folder of the last
// export (else the user's documents folder, else the home folder), under
// the name "物流跟踪_<account>_<yyyyMMdd-HHmm>". Saved, the rows are written
// under a busy cursor (ExportGridRows, actions/export_rows.h); cancelled,
// nothing happens. Returns once the file is written or the dialog is
// closed. User-interface thread only.
void AskAndExportGridRows(QWidget* owner, int filterCode);
