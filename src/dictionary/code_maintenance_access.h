#pragma once
// Who may open the code maintenance window: only a signed-in seller.

// True when a seller is signed in (sellerNick is not empty). Otherwise shows
// "只有登录了才能管理代码信息" in part 1 of 状态条1 and gives false.
bool CodeMaintenanceAllowed();
