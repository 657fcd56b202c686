#pragma once
// The per-order commands of the order grid 高级表格1: its context menu "系统"
// (opened one tick of 时钟2 after the right button is released or the
// keyboard asked for it), the two copy commands, the double-click and the
// order search of 编辑框1 and 超级按钮3. Every command works on the grid's
// current row and runs on the user-interface thread.

// Right button released over the grid: arms 时钟2 (1 ms) and makes column 0
// of the current row the current cell.
void OnGridRightButtonUp();
// The keyboard asked the grid for its menu (the Menu key, Shift+F10): as
// OnGridRightButtonUp, but the menu opens below the current cell (column 0
// of the current row by then) instead of at the mouse. Asking again before
// the tick still opens the menu once.
void OnGridMenuKey();
// First tick of 时钟2: stops it, selects columns 0 to 4 of the current row,
// makes column 0 current and, when there is a current row, opens "系统" at
// the mouse, or, when the keyboard asked, just below that cell.
void OnContextMenuTimer();

// "复制订单编号" and "复制买家名称": the current row's order number or buyer on
// the clipboard, and a status message.
void CopyOrderNumber();
void CopyBuyerName();

// A left double-click anywhere on the grid: the send command, when there is
// a current row.
void OnGridDoubleClick();

// The order search: the first data row whose column 0 equals the text of
// 编辑框1 without its spaces, tabs and full-width spaces (also those inside)
// exactly becomes current (column 0) with its columns 0 to 4 selected, and a
// standing "未找到订单：" line of the status bar is cleared. No match takes
// the selection away, leaves the current cell and says "未找到订单：" and the
// number in the status bar. An empty box does nothing.
void FindOrder();
