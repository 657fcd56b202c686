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
// The status bar's last part after a start of work or a refresh tick
// (market_reach.h), and its tooltip.
DORVAN_TEXT(kRefreshing, "正在刷新…");
DORVAN_TEXT(kLastRefreshPrefix, "上次刷新 ");
DORVAN_TEXT(kTracesFailedPrefix, "物流查询失败，上次刷新 ");
DORVAN_TEXT(kSignInExpired, "登录已失效，请重新登录");
DORVAN_TEXT(kMarketUnreachablePrefix, "无法连接市场，上次刷新 ");
DORVAN_TEXT(kListIncompletePrefix, "订单列表未读全，上次刷新 ");
DORVAN_TEXT(kTipLastRefresh, "上次刷新：");
DORVAN_TEXT(kTipNextRefresh, "下次刷新：");
DORVAN_TEXT(kTipRefreshNow, "单击立即刷新（F5）");
DORVAN_TEXT(kTipSignInAgain, "单击重新登录");
}  // namespace texts
