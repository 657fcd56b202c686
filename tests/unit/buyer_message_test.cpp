#include <gtest/gtest.h>

#include <string>

#include "actions/buyer_message.h"
#include "common/texts.h"
#include "tests/support/scoped_marketplace.h"
#include "web/endpoints.h"

namespace {

// Buyer "张三" is E5 BC A0 E4 B8 89 in UTF-8; seller "演示小店" is
// D1 DD CA BE D0 A1 B5 EA in code page 936.
DORVAN_TEXT(kBuyer, "张三");
DORVAN_TEXT(kSeller, "演示小店");
// UTF-8 E5 B0 8F E7 8C AA, then "a_1".
DORVAN_TEXT(kBuyerWithAscii, "小猪a_1");
// Code page 936 B5 EA, then "a".
DORVAN_TEXT(kSellerWithAscii, "店a");
DORVAN_TEXT(kCarrierAndWaybill, "圆通速递：YT001");
DORVAN_TEXT(kSignedFor, "已签收");
DORVAN_TEXT(kFullMessage,
            "订单编号：123456，快递单号：圆通速递：YT001，最后状态：2024-05-01 10:00:00,已签收");
DORVAN_TEXT(kEmptyMessage, "订单编号：，快递单号：，最后状态：,");
DORVAN_TEXT(kCopiedStatus, "买家：张三 的快递信息已经复制，可粘贴并发送信息给买家。");

const std::string kContactPrefix = "https://amos.alicdn.com/getcid.aw?v=3&groupid=0&s=1&charset=utf-8&uid=";
const std::string kContactMiddle = "&site=cntaobao&fromid=cntaobao";

// Addresses of the marketplace itself, whatever the environment names.
class ImContactAddressOfBuyer : public ::testing::Test {
protected:
    test_support::ScopedMarketplace marketplace_{nullptr};
};

TEST_F(ImContactAddressOfBuyer, SendsTheBuyerInUtf8AndTheSellerInCodePage936)
{
    EXPECT_EQ(ImContactAddress(kBuyer, kSeller),
              kContactPrefix + "%E5%BC%A0%E4%B8%89" + kContactMiddle + "%D1%DD%CA%BE%D0%A1%B5%EA");
}

TEST_F(ImContactAddressOfBuyer, KeepsAsciiAfterEvenRunsOfHighBytesAndPairsItWithALoneOne)
{
    EXPECT_EQ(ImContactAddress(kBuyerWithAscii, kSellerWithAscii),
              kContactPrefix + "%E5%B0%8F%E7%8C%AAa_1" + kContactMiddle + "%B5%EAa");
    EXPECT_EQ(ImContactAddress("",
                               "\xB5"
                               "a"),
              kContactPrefix + kContactMiddle + "%B5%61");
}

TEST(BuyerMessage, JoinsOrderWaybillAndLatestEventWithTheirSeparators)
{
    EXPECT_EQ(BuyerMessage("123456", kCarrierAndWaybill, "2024-05-01 10:00:00", kSignedFor), kFullMessage);
}

TEST(BuyerMessage, KeepsEveryLabelWhenTheCellsAreEmpty)
{
    EXPECT_EQ(BuyerMessage("", "", "", ""), kEmptyMessage);
}

TEST(BuyerMessageCopiedStatus, NamesTheBuyerBeforeTheHint)
{
    EXPECT_EQ(BuyerMessageCopiedStatus(kBuyer), kCopiedStatus);
}

}  // namespace
