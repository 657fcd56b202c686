#pragma once
// Chinese texts of the status dictionary's maintenance window and its code
// discovery, converted once into code page 936.
#include "common/texts.h"

namespace texts {

// The window and its controls.
DORVAN_TEXT(kCodeMaintenanceCaption, "物流代码维护");
// Headings over the two input fields: "代码", 32 spaces, "中文名".
DORVAN_TEXT(kCodeHeadings, "代码                                中文名");
DORVAN_TEXT(kSaveAsNewCaption, "添加");
DORVAN_TEXT(kSaveAsChangeCaption, "修改");
DORVAN_TEXT(kDiscoverCodesCaption, "取代码");
DORVAN_TEXT(kCodeColumnTitle, "物流状态代码");
DORVAN_TEXT(kWordColumnTitle, "中文名(最好3个中文字)");
DORVAN_TEXT(kCodePanelTitle, "物流代码信息");
DORVAN_TEXT(kCodePanelCloseCaption, "×");

// The input box of code discovery.
DORVAN_TEXT(kCodeQueryTitle, "代码查询");
DORVAN_TEXT(kCodeQueryPrompt, "请输入已经发货的订单编号，不是快递单号哦。");

// Status message when the window is asked for before sign-in.
DORVAN_TEXT(kSignInToMaintainCodes, "只有登录了才能管理代码信息");
// Appended to the discovery results when an order yields no logistics number.
DORVAN_TEXT(kNoLogisticsNumberFound, "未找到该订单的物流编号");
// Appended to the discovery results when none of its requests reached the
// marketplace (a failed request is no proof that an order has no number).
DORVAN_TEXT(kMarketUnreachable, "无法连接市场");
// Appended instead when the replies ended on the marketplace's login page.
DORVAN_TEXT(kSignInExpiredForDiscovery, "登录已失效，请重新登录");
// Status message while discovery asks the marketplace, and the answer to a
// second "取代码" click meanwhile.
DORVAN_TEXT(kDiscoveryRunning, "正在查询…");
// The mark around the action code of a discovered event line.
DORVAN_TEXT(kTraceCodeMark, "█");

}  // namespace texts
