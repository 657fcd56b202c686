#include "data_pools.h"

#include <map>

#include "action_codes.h"

namespace market::pools {
namespace {

std::vector<Text> Convert(std::initializer_list<const char*> utf8)
{
    std::vector<Text> out;
    for (const char* s : utf8) out.push_back(platform::GbkFromUtf8(s));
    return out;
}

}  // namespace

const std::vector<Carrier>& Carriers()
{
    static const std::vector<Carrier> carriers = {
        {platform::GbkFromUtf8("圆通速递"), "YTO", "YT", 13, ""},
        {platform::GbkFromUtf8("中通快递"), "ZTO", "75", 12, ""},
        {platform::GbkFromUtf8("申通快递"), "STO", "77", 11, ""},
        {platform::GbkFromUtf8("韵达快递"), "YUNDA", "43", 11, ""},
        {platform::GbkFromUtf8("顺丰速运"), "SF", "SF", 13, ""},
        {platform::GbkFromUtf8("百世快递"), "HTKY", "55", 12, ""},
        {platform::GbkFromUtf8("邮政EMS"), "EMS", "E", 9, "CN"},
        {platform::GbkFromUtf8("极兔速递"), "JTSD", "JT", 13, ""},
    };
    return carriers;
}

const Carrier& CarrierNamed(const Text& name)
{
    for (const auto& carrier : Carriers())
        if (carrier.name == name) return carrier;
    return Carriers().front();
}

const std::vector<Text>& Cities()
{
    static const auto cities =
        Convert({"杭州", "上海", "北京", "广州", "深圳", "成都", "武汉", "南京", "西安", "郑州",
                 "长沙", "重庆", "天津", "苏州", "厦门", "沈阳", "济南", "合肥", "昆明", "义乌"});
    return cities;
}

const std::vector<Text>& Surnames()
{
    static const auto names = Convert({"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                       "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"});
    return names;
}

const std::vector<Text>& GivenNames()
{
    static const auto names =
        Convert({"小明", "晓燕", "伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊",   "军",   "洋",
                 "勇",   "艳",   "杰", "娟", "涛", "明",   "超", "霞", "平", "刚", "桂英", "子涵", "雨轩"});
    return names;
}

const std::vector<Text>& NickWords()
{
    static const auto words =
        Convert({"快乐的小猪", "爱吃鱼的猫", "小熊饼干", "阳光男孩", "甜甜圈", "风中的云", "柠檬不萌",
                 "海边的贝壳", "夏天的风", "星星点灯", "木子", "大白兔", "小蘑菇", "橘子汽水", "追梦人"});
    return words;
}

const std::vector<Text>& ItemTitles()
{
    static const auto titles =
        Convert({"纯棉短袖T恤男夏季宽松", "陶瓷马克杯带盖勺", "儿童益智积木玩具", "加厚珊瑚绒毛毯",
                 "不锈钢保温杯500ml", "手机壳透明防摔", "运动速干毛巾", "家用多功能收纳盒", "无线蓝牙耳机",
                 "女士帆布包单肩", "笔记本电脑支架", "绿茶2024新茶250g"});
    return titles;
}

const std::vector<Text>& Couriers()
{
    static const auto couriers = Convert({"李师傅", "王师傅", "张师傅", "赵师傅", "陈师傅", "刘师傅"});
    return couriers;
}

const Text& DescriptionTemplate(const std::string& action)
{
    static const std::map<std::string, Text> templates = [] {
        std::map<std::string, const char*> utf8 = {
            {codes::kConsign, "卖家已发货，包裹等待{CARRIER}揽收"},
            {codes::kCollected, "【{CITY}市】{CARRIER} {CITY}市公司 已揽收"},
            {codes::kDeparted, "快件离开【{CITY}转运中心】，已发往【{NEXT}转运中心】"},
            {codes::kArrived, "快件已到达【{NEXT}转运中心】"},
            {"TRADE_WAREHOUSE_RECEIVE", "商家仓库已接单，正在为您拣货"},
            {"TRADE_WAREHOUSE_ENTRY", "包裹已在【{CITY}商家仓】打包完成"},
            {"SC_INBOUND_SUCCESS", "包裹已到达【{CITY}中转仓】"},
            {"SC_SIGN_IN_SUCCESS", "【{CITY}中转仓】已签入，等待分拣"},
            {"SC_OUTBOUND_SUCCESS", "包裹已从【{CITY}中转仓】发出"},
            {"SENT_SCAN", "【{NEXT}市】快递员 {COURIER}（电话{PHONE}）正在为您派件"},
            {"TMS_DELIVERING", "【{NEXT}市】包裹已安排配送，配送员 {COURIER}，电话{PHONE}"},
            {"GTMS_DELIVERING", "【{NEXT}市】{CARRIER}派送中，派件员 {COURIER}"},
            {"SIGNED", "快件已签收，签收人：本人，感谢使用{CARRIER}"},
            {"STA_SIGN", "已从菜鸟驿站取件，感谢使用菜鸟驿站"},
            {"GSTA_SIGN", "已在【{NEXT}】代收点取件"},
            {"STA_VILLAGER_SIGN", "村民已代为签收，如有疑问请联系{COURIER}"},
            {"CONFIRM_SIGNED", "买家已确认收货"},
            {"TMS_SIGN", "已签收，签收人：家门口，配送员 {COURIER}"},
            {"GTMS_SIGNED", "{CARRIER}快件已妥投"},
            {"STA_INBOUND", "快件已到达【{NEXT}菜鸟驿站】，请凭取件码取件"},
            {"STA_VILLAGE_IN", "快件已到达【{NEXT}村级服务站】，请及时领取"},
            {"INBOUND", "快件已存放至【{NEXT}丰巢快递柜】，请凭取件码取件"},
            {"STA_TOWN_ENTRUCKING", "快件已装车，发往【{NEXT}乡镇服务站】"},
            {codes::kRefused, "收件人拒收，快件将退回寄件人"},
        };
        std::map<std::string, Text> out;
        for (const auto& [code, text] : utf8) out.emplace(code, platform::GbkFromUtf8(text));
        return out;
    }();
    static const Text fallback = platform::GbkFromUtf8("快件运输中");
    auto found = templates.find(action);
    return found == templates.end() ? fallback : found->second;
}

}  // namespace market::pools
