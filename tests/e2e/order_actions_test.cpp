// The per-order actions of the filled grid, worked with mouse and keys in the
// real program against the demo marketplace with its stand-in IM reception
// window: the double-click and "发送物流信息" (the buyer message on the
// clipboard, the buyer's chat opened through the IM contact address, the
// status message) and "查看快递信息" (the detail window, its copy button and
// its close button).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cctype>
#include <filesystem>
#include <optional>

#include "actions/actions_texts.h"
#include "actions/buyer_message.h"
#include "actions/logistics_info_text.h"
#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "expected_grid.h"
#include "platform/program_dir.h"
#include "platform/text.h"
#include "program_on_desktop_fixture.h"
#include "tests/support/http_client.h"
#include "tests/support/scoped_marketplace.h"
#include "web/endpoints.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The grid's context menu "系统": Down presses that reach each item
// (separators are passed over).
constexpr int kSendLogisticsInfoItem = 1;
constexpr int kShowParcelInfoItem = 4;

// The detail window's buttons, inside the window.
const ScreenRect kCopyAllButton{168, 616, 120, 32};
const ScreenRect kCloseButton{344, 616, 72, 32};

const QString kSameBuyer = QStringLiteral("同上");

platform::Text Gbk(const QString& text)
{
    return platform::GbkFromUtf8(text.toStdString());
}

std::string Utf8(const platform::Text& gbk)
{
    return platform::Utf8FromGbk(gbk);
}

// An address with the escapes of unreserved characters decoded and the hex
// digits of the others in upper case: two addresses that are equal so are
// the same address to every web server.
std::string Normalised(const std::string& address)
{
    std::string result;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() &&
            std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
            const int value = std::stoi(address.substr(i + 1, 2), nullptr, 16);
            const char c = static_cast<char>(value);
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
                result += c;
            } else {
                result += '%';
                result += static_cast<char>(std::toupper(static_cast<unsigned char>(address[i + 1])));
                result += static_cast<char>(std::toupper(static_cast<unsigned char>(address[i + 2])));
            }
            i += 2;
        } else {
            result += address[i];
        }
    }
    return result;
}

class OrderActionsTest : public ProgramOnDesktopTest {
protected:
    OrderActionsTest()
        : ProgramOnDesktopTest(
              {.accessibilityBus = true,
               .marketOptions = {"--orders", "20", "--seed", "7", "--auto-sign-in", "--im-window"}})
    {}

    void SetUp() override
    {
        ProgramOnDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The addresses the test builds are the program's, for this market.
        marketplace_.emplace(market_.Base().c_str());

        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(
            [](const QJsonObject& s) { return s["timer1Interval"].toInt() == kRefreshIntervalMs; },
            kSignInTimeout));

        // Every order with its parcels, each traced, before anything is done.
        platform::SetProgramDirectory(platform::GbkFromUtf8(programDir_.string()));
        const std::vector<ExpectedRow> expected = ExpectedGrid(market_.ControlJson("orders"));
        platform::SetProgramDirectory(platform::Text());
        std::string difference;
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [&](const QJsonObject& s) {
                difference = CompareGrid(GridOfState(s), expected);
                return difference.empty();
            },
            kGridTimeout, &state))
            << difference;
        rows_ = GridOfState(state);
        sellerNick_ = state["sellerNick"].toString();
        ASSERT_FALSE(sellerNick_.isEmpty());
        pid_ = static_cast<pid_t>(state["pid"].toInteger());
        ASSERT_EQ(pid_, program_.Process().Pid());

        // Where the rows are on the screen.
        std::optional<GridCells> cells;
        ASSERT_TRUE(WaitUntil(
            [&] {
                cells = ReadGridCells(pid_, 0, folder_);
                return cells && cells->cells.size() == rows_.size();
            },
            kStartTimeout))
            << "the grid's cells cannot be read over the accessibility bus";
        cells_ = *cells;
        ASSERT_TRUE(WindowsOfClass("^StandardFrame$").empty());
    }

    bool Traced(int row) const { return !rows_[static_cast<size_t>(row)].cells[4].isEmpty(); }
    bool Continuation(int row) const { return rows_[static_cast<size_t>(row)].cells[1] == kSameBuyer; }
    bool OnScreen(int row) const { return cells_.table.Contains(cells_.cells[static_cast<size_t>(row)]); }

    // The row of the order that `row` belongs to.
    int MainRowOf(int row) const
    {
        while (row > 0 && Continuation(row)) --row;
        return row;
    }

    // The first continuation row shown on the screen that is traced, as is
    // its order's first row; -1 when there is none.
    int TracedContinuationRow() const
    {
        for (int row = 1; row < static_cast<int>(rows_.size()); ++row) {
            if (Continuation(row) && Traced(row) && OnScreen(row) && Traced(MainRowOf(row))) return row;
        }
        return -1;
    }

    const QStringList& Cells(int row) const { return rows_[static_cast<size_t>(row)].cells; }
    const ScreenRect& CellOf(int row) const { return cells_.cells[static_cast<size_t>(row)]; }

    // A right click on the row's first cell, and the context menu's item
    // reached with `downPresses` presses of Down.
    void ChooseFromContextMenu(int row, int downPresses)
    {
        ASSERT_EQ(program_.State()["visibleWindows"].toInt(), 1);
        MouseClick(CellOf(row).CentreX(), CellOf(row).CentreY(), 3);
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) { return s["visibleWindows"].toInt() == 2; }, kStartTimeout))
            << "the context menu did not open";
        std::vector<std::string> keys(static_cast<size_t>(downPresses), "Down");
        keys.push_back("Return");
        PressKeys(keys);
    }

    // What the send command must have done for grid row `row`: the one-line
    // message of that row on the clipboard, the status message, the buyer's
    // chat opened through the IM contact address of the order's buyer, and
    // the seller's reception window there.
    void ExpectBuyerNotified(int row)
    {
        const QStringList& main = Cells(MainRowOf(row));
        const QString& order = main[0];
        const QString& buyer = main[1];
        const QStringList& cells = Cells(row);

        const QString message = QStringLiteral("订单编号：") + order + QStringLiteral("，快递单号：") +
                                cells[3] + QStringLiteral("，最后状态：") + cells[5] + QStringLiteral(",") +
                                cells[6];
        std::optional<std::string> clipboard;
        EXPECT_TRUE(WaitUntil(
            [&] {
                clipboard = ClipboardText();
                return clipboard == message.toStdString();
            },
            kStartTimeout))
            << "clipboard: " << clipboard.value_or("(nothing)") << "\nexpected:  " << message.toStdString();

        const QString status = QStringLiteral("买家：") + buyer +
                               QStringLiteral(" 的快递信息已经复制，可粘贴并发送信息给买家。");
        QJsonObject state;
        EXPECT_TRUE(program_.WaitForState(
            [&](const QJsonObject& s) { return s["status1"].toString() == status; }, kStartTimeout, &state))
            << state["status1"].toString().toStdString();

        // The seller's reception window, which the program waited for.
        const std::string title = sellerNick_.toStdString() + " - 接待中心";
        std::vector<unsigned long> windows;
        EXPECT_TRUE(WaitUntil(
            [&] {
                windows = WindowsOfClass("^StandardFrame$");
                return windows.size() == 1;
            },
            kStartTimeout));
        if (windows.size() == 1) {
            EXPECT_EQ(WindowName(windows.front()), title);
        }

        // The address opened is the one the program builds for the buyer.
        const std::string expected = ImContactAddress(Gbk(buyer), Gbk(sellerNick_));
        std::vector<std::string> visited;
        for (const QJsonObject& request : market_.Requests()) {
            if (!request["host"].toString().startsWith(QStringLiteral("amos.")) ||
                request["path"].toString() != QStringLiteral("/getcid.aw"))
                continue;
            const QString query = request["query"].toString();
            visited.push_back("http://" + request["host"].toString().toStdString() +
                              request["path"].toString().toStdString() +
                              (query.isEmpty() ? std::string() : "?" + query.toStdString()));
        }
        ASSERT_EQ(visited.size(), 1u);
        EXPECT_EQ(Normalised(visited.front()), Normalised(expected))
            << "visited:  " << visited.front() << "\nexpected: " << expected;

        const QJsonArray contacts = market_.ControlJson("im")["contacts"].toArray();
        ASSERT_EQ(contacts.size(), 1);
        EXPECT_EQ(contacts[0].toObject()["buyer"].toString(), buyer);
        EXPECT_EQ(contacts[0].toObject()["seller"].toString(), sellerNick_);
        EXPECT_TRUE(program_.Process().Running());
    }

    std::optional<test_support::ScopedMarketplace> marketplace_;
    std::vector<GridRow> rows_;
    GridCells cells_;
    QString sellerNick_;
    pid_t pid_ = -1;
};

TEST_F(OrderActionsTest, DoubleClickOnAContinuationRowSendsThatParcelToTheOrdersBuyer)
{
    const int row = TracedContinuationRow();
    ASSERT_GT(row, 0) << "the data set should hold an order with several traced parcels";

    MouseDoubleClick(CellOf(row).CentreX(), CellOf(row).CentreY());
    ExpectBuyerNotified(row);
}

TEST_F(OrderActionsTest, SendLogisticsInfoFromTheContextMenuSendsTheMainRow)
{
    const int continuation = TracedContinuationRow();
    ASSERT_GT(continuation, 0) << "the data set should hold an order with several traced parcels";
    const int row = MainRowOf(continuation);
    ASSERT_TRUE(OnScreen(row));

    ASSERT_NO_FATAL_FAILURE(ChooseFromContextMenu(row, kSendLogisticsInfoItem));
    ExpectBuyerNotified(row);
}

TEST_F(OrderActionsTest, ShowParcelInfoOpensTheWholeTraceAndClosingGreets)
{
    const int row = TracedContinuationRow();
    ASSERT_GT(row, 0) << "the data set should hold an order with several traced parcels";

    ASSERT_NO_FATAL_FAILURE(ChooseFromContextMenu(row, kShowParcelInfoItem));
    std::vector<unsigned long> windows;
    ASSERT_TRUE(WaitUntil(
        [&] {
            windows = WindowsOfProcess(pid_, "^物流信息$");
            return windows.size() == 1;
        },
        kStartTimeout))
        << "no detail window";
    const std::optional<ScreenRect> place = WindowPlace(windows.front());
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->width, 612);
    EXPECT_EQ(place->height, 682);

    // The text built from the trace reply for the row's logistics number:
    // the address the program asks, in a session of the test's own.
    const std::string session = market_.ControlJson("signin")["cookie"].toString().toStdString();
    ASSERT_FALSE(session.empty());
    const platform::Text reply = platform::TextOfBytes(
        test_support::Get(EndpointAddress(EndpointRole::Trace) + Gbk(Cells(row)[2]), session).body);
    const platform::Text expected = LogisticsInfoText(reply, Gbk(Cells(row)[0]));
    ASSERT_NE(expected.find(Gbk(Cells(row)[5])), std::string::npos) << "trace reply: " << Utf8(reply);

    MouseClick(place->x + kCopyAllButton.CentreX(), place->y + kCopyAllButton.CentreY());
    std::optional<std::string> clipboard;
    EXPECT_TRUE(WaitUntil(
        [&] {
            clipboard = ClipboardText();
            return clipboard == Utf8(expected);
        },
        kStartTimeout))
        << "clipboard:\n"
        << clipboard.value_or("(nothing)") << "\nexpected:\n"
        << Utf8(expected);
    EXPECT_TRUE(program_.WaitForState(
        [](const QJsonObject& s) { return s["status1"].toString() == QStringLiteral("全部信息已经复制！"); },
        kStartTimeout));

    MouseClick(place->x + kCloseButton.CentreX(), place->y + kCloseButton.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return WindowsOfProcess(pid_, "^物流信息$").empty(); }, kStartTimeout));
    QJsonObject state;
    EXPECT_TRUE(program_.WaitForState(
        [](const QJsonObject& s) {
            return s["status1"].toString() == QString::fromStdString(Utf8(texts::kDorvanWelcomeGreeting)) &&
                   s["visibleWindows"].toInt() == 1;
        },
        kStartTimeout, &state))
        << state["status1"].toString().toStdString();
    EXPECT_TRUE(program_.Process().Running());
}

}  // namespace
}  // namespace e2e
