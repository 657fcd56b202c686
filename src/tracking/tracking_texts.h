#pragma once
#include "common/texts.h"

namespace texts {
// Balloon text of the update notice (with its leading space).
DORVAN_TEXT(kUpdateNotice, " 有物信息更新，请注意查看！");
// Sound of the update notice, looked up in the working directory.
DORVAN_TEXT(kUpdateSoundFile, "信息.mp3");
// Status message after the harvest: "读取" + n + "条订单物流信息".
DORVAN_TEXT(kHarvestCountPrefix, "读取");
DORVAN_TEXT(kHarvestCountSuffix, "条订单物流信息");
// Status message after a harvest that could not read the list of orders.
DORVAN_TEXT(kHarvestFailed, "读取订单物流信息失败，下次刷新时重试");
// The status bar's last part after a pass over the sold-orders list:
// "上次刷新 HH:MM", "无法连接市场（HH:MM），下次刷新时重试", or the expired
// sign-in.
DORVAN_TEXT(kLastRefreshPrefix, "上次刷新 ");
DORVAN_TEXT(kMarketUnreachablePrefix, "无法连接市场（");
DORVAN_TEXT(kMarketUnreachableSuffix, "），下次刷新时重试");
DORVAN_TEXT(kSignInExpired, "登录已失效，请重新登录");
}  // namespace texts
