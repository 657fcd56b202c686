// The send command without a window: what it copies, the address its pane
// copy opens, its status message, and its wait for the IM reception window.
#include "actions/buyer_notification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/buyer_message.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/browser_pane.h"
#include "platform/controls.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_grid.h"

namespace {

using platform::GbkFromUtf8;
using platform::Text;

// A pane whose copies record where they were sent and what became of their
// page, in order ("navigate", "let go").
class RecordingPane : public platform::BrowserPane {
public:
    Text Address() const override { return address; }
    void Navigate(const Text& url) override
    {
        address = url;
        steps.push_back("navigate");
    }
    void LetPageGo() override { steps.push_back("let go"); }
    bool IsVisible() const override { return false; }
    void SetVisible(bool) override {}
    void BringToTop() override {}
    void SendToBottom() override {}
    std::shared_ptr<platform::ScriptObject> Document() override
    {
        return std::make_shared<platform::EmptyScriptObject>();
    }
    std::shared_ptr<BrowserPane> MakeCopy() override
    {
        auto copy = std::make_shared<RecordingPane>();
        copies.push_back(copy);
        return copy;
    }

    Text address;
    std::vector<std::string> steps;
    std::vector<std::shared_ptr<RecordingPane>> copies;
};

class BuyerNotificationTest : public testing::Test {
protected:
    void SetUp() override
    {
        desktop_ = &test_support::InstallFakePlatform();
        for (const auto& cells : std::vector<std::vector<std::string>>{
                 {"1001", "张三", "LP1", "中通ZT1", "运送中", "2026-12-01 10:00:00", "已揽收"},
                 {"同上(同单多个物流编号)", "同上", "LP2", "圆通YT2", "派件中", "2026-12-02 11:00:00",
                  "派送中"},
             }) {
            const int row = grid_.AppendRow();
            for (int column = 0; column < 7; ++column) grid_.SetCell(row, column, GbkFromUtf8(cells[column]));
        }
        高级表格1 = &grid_;
        状态条1 = &status_;
        超文本浏览框1 = &pane_;
        sellerNick = GbkFromUtf8("演示小店");
        savedLimit_ = imWindowWaitLimitMs;
    }

    void TearDown() override
    {
        imWindowWaitLimitMs = savedLimit_;
        高级表格1 = nullptr;
        状态条1 = nullptr;
        超文本浏览框1 = nullptr;
        imBrowserPane.reset();
        sellerNick.clear();
        platform::InstallDesktop(nullptr);
    }

    Text ReceptionTitle() const { return sellerNick + GbkFromUtf8(" - 接待中心"); }

    test_support::FakeDesktop* desktop_ = nullptr;
    test_support::FakeGrid grid_;
    test_support::RecordingStatusBar status_;
    RecordingPane pane_;
    int savedLimit_ = 0;
};

TEST_F(BuyerNotificationTest, AContinuationRowSendsItsOwnParcelUnderTheMainRowsOrderAndBuyer)
{
    desktop_->AddWindow("StandardFrame", ReceptionTitle());
    grid_.SetCurrentCell(2, 3);
    SendLogisticsInfoToBuyer();

    EXPECT_EQ(desktop_->ClipboardText(),
              GbkFromUtf8("订单编号：1001，快递单号：圆通YT2，最后状态：2026-12-02 11:00:00,派送中"));
    ASSERT_EQ(pane_.copies.size(), 1u);
    EXPECT_EQ(imBrowserPane, pane_.copies[0]);
    EXPECT_EQ(pane_.copies[0]->address, ImContactAddress(GbkFromUtf8("张三"), sellerNick));
    EXPECT_EQ(status_.PartText(platform::kMessagePart),
              GbkFromUtf8("买家：张三 的快递信息已经复制，可粘贴并发送信息给买家。"));
}

TEST_F(BuyerNotificationTest, EveryRunOpensTheAddressInANewCopyOfThePane)
{
    desktop_->AddWindow("StandardFrame", ReceptionTitle());
    grid_.SetCurrentCell(1, 0);
    SendLogisticsInfoToBuyer();
    SendLogisticsInfoToBuyer();
    ASSERT_EQ(pane_.copies.size(), 2u);
    EXPECT_EQ(imBrowserPane, pane_.copies[1]);
    EXPECT_EQ(pane_.copies[0]->address, pane_.copies[1]->address);
}

// Only the seller's own reception window ends the wait; without it the
// command gives up at its limit instead of waiting for ever.
TEST_F(BuyerNotificationTest, TheWaitEndsOnlyForTheReceptionWindowAndGivesUpAtItsLimit)
{
    imWindowWaitLimitMs = 1500;
    grid_.SetCurrentCell(1, 0);
    const struct {
        const char* windowClass;
        std::string titleUtf8;
        int waitsExpected;
    } cases[] = {
        {"StandardFrame", "演示小店 - 接待中心", 1},
        {"StandardFrame", "别的小店 - 接待中心", 3},
        {"OtherFrame", "演示小店 - 接待中心", 3},
        {"StandardFrame", "演示小店 - 接待中心 ", 3},
    };
    for (const auto& c : cases) {
        desktop_->Reset();
        desktop_->AddWindow(c.windowClass, GbkFromUtf8(c.titleUtf8));
        SendLogisticsInfoToBuyer();
        // One handling of messages before the wait, then one per 500 ms step.
        EXPECT_EQ(desktop_->ProcessCalls(), 1 + c.waitsExpected) << c.windowClass << " " << c.titleUtf8;
    }
}

// Once the wait is over, however it ended, the hidden copy lets its page go
// (no browser engine process is kept for it until the next send); a send
// started during the wait keeps its own copy's page.
TEST_F(BuyerNotificationTest, EachRunLetsItsOwnCopysPageGoWhenItsWaitEnds)
{
    imWindowWaitLimitMs = 1000;
    grid_.SetCurrentCell(1, 0);
    const std::vector<std::string> navigatedThenLetGo{"navigate", "let go"};

    desktop_->AddWindow("StandardFrame", ReceptionTitle());
    SendLogisticsInfoToBuyer();
    ASSERT_EQ(pane_.copies.size(), 1u);
    EXPECT_EQ(pane_.copies[0]->steps, navigatedThenLetGo) << "the reception window came";

    desktop_->Reset();
    SendLogisticsInfoToBuyer();
    ASSERT_EQ(pane_.copies.size(), 2u);
    EXPECT_EQ(pane_.copies[1]->steps, navigatedThenLetGo) << "the wait gave up";

    // A second send during the first one's wait: its copy has let go by the
    // time the first run's wait ends, and the first run lets only its own
    // copy go, once.
    desktop_->DuringNextWait([this] {
        desktop_->DuringNextWait([this] { desktop_->AddWindow("StandardFrame", ReceptionTitle()); });
        SendLogisticsInfoToBuyer();
        EXPECT_EQ(pane_.copies.back()->steps, (std::vector<std::string>{"navigate", "let go"}));
    });
    SendLogisticsInfoToBuyer();
    ASSERT_EQ(pane_.copies.size(), 4u);
    EXPECT_EQ(pane_.copies[2]->steps, navigatedThenLetGo) << "the first of two overlapping sends";
    EXPECT_EQ(pane_.copies[3]->steps, navigatedThenLetGo) << "the second of two overlapping sends";
}

TEST_F(BuyerNotificationTest, EmptyCellsGiveEmptyPiecesAndNoCrash)
{
    imWindowWaitLimitMs = 500;
    const int row = grid_.AppendRow();
    grid_.SetCurrentCell(row, 0);
    sellerNick = "\xff\x80";  // not valid code page 936 text
    SendLogisticsInfoToBuyer();
    EXPECT_EQ(desktop_->ClipboardText(), GbkFromUtf8("订单编号：，快递单号：，最后状态：,"));
    ASSERT_FALSE(pane_.copies.empty());
    EXPECT_NE(pane_.copies.back()->address.find("uid=&site=cntaobao&fromid=cntaobao%FF%80"), Text::npos);
}

}  // namespace
