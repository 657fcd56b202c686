#pragma once
// The window-less work of the logistics detail window: the whole trace of
// the grid's current row as text, the copy command and the greeting shown
// when the window closes.
#include "platform/text.h"

// The trace reply of the current row's logistics number (column 2), and
// the row's own column 0: what LogisticsInfoText builds the detail text of.
// Without a current row both are empty (the text is then the closing
// sentence alone).
struct TraceOfRow {
    platform::Text reply;
    platform::Text orderCell;
};
TraceOfRow FetchTraceOfCurrentRow();

// Requests the trace of the current row's logistics number (column 2) and
// builds the detail text with the row's own column 0 (LogisticsInfoText);
// lines end in CR LF. Without a current row: the closing sentence alone.
platform::Text LogisticsInfoOfCurrentRow();

// "复制全部信息": `text` on the clipboard and "全部信息已经复制！" in the status bar.
void CopyAllLogisticsInfo(const platform::Text& text);

// However the window closes: the welcome greeting in the status bar.
void OnLogisticsInfoDestroying();
