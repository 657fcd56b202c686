#pragma once
// Chinese texts of the main window, converted once into code page 936.
#include "common/texts.h"

namespace texts {

// Title bar and status bar.
DORVAN_TEXT(kProductLabelFace, "宋体");
DORVAN_TEXT(kOrderNumberLabel, "订单号");
DORVAN_TEXT(kFindOrderCaption, "查找订单");
DORVAN_TEXT(kCloseCaption, "×");
DORVAN_TEXT(kCurrentStatus, "当前状态");

// The status filter's strip above the grid.
DORVAN_TEXT(kStatusFilterName, "物流状态筛选");
DORVAN_TEXT(kExportCaption, "导出表格…");

// The grid's context menu.
DORVAN_TEXT(kSystemMenu, "系统");
DORVAN_TEXT(kSendLogisticsInfo, "发送物流信息");
DORVAN_TEXT(kCopyOrderNumber, "复制订单编号");
DORVAN_TEXT(kCopyBuyerName, "复制买家名称");
DORVAN_TEXT(kShowParcelInfo, "查看快递信息");

// The tray menu.
DORVAN_TEXT(kTrayMenu, "托盘");
DORVAN_TEXT(kShowWindow, "显示窗口");
DORVAN_TEXT(kMaintainCodes, "维护代码");
DORVAN_TEXT(kExitProgram, "退出程序");

// The window chrome: the buttons' pressed captions, the balloon of a window
// hidden to the tray, and the exit question.
DORVAN_TEXT(kClosePressedCaption, "＋");
DORVAN_TEXT(kHiddenToTrayBalloon, "软件已经缩小到这里了，要使用时请点击此处打开！");
DORVAN_TEXT(kExitQuestion, "真的要退出程序吗？退出后将无法方便的跟踪物流了哦！");
DORVAN_TEXT(kExitQuestionTitle, "是否退出程序");

}  // namespace texts
