// A seller on a desktop without a notification area (no panel with a tray)
// still hears of a parcel that needs attention: the program's balloon goes
// to the desktop's notification service with the same title, text, display
// time and the seller's picture, the minimised window asks for attention,
// and a click on the notification brings the window back with the parcel's
// row current, also after the seller moved the cursor elsewhere.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo/action_codes.h"
#include "desktop_driver.h"
#include "e2e_support.h"
#include "e2e_texts.h"
#include "notification_service.h"
#include "program_on_desktop_fixture.h"
#include "tray_driver.h"
#include "window_manager.h"

namespace e2e {
namespace {

const std::string kUpdateNotice = " 有物信息更新，请注意查看！";
// Words whose row raises no further notice when it turns to one of them.
const QStringList kNoticeWords = {QStringLiteral("派件中"), QStringLiteral("已拒签"),
                                  QStringLiteral("代签收"), QStringLiteral("已签收")};

// The title bar's minimise button "-", inside the window.
constexpr int kMinimiseCentreX = 1048 + 48 / 2;
constexpr int kMinimiseCentreY = 1 + 28 / 2;

bool IsNoticeCode(const std::string& action)
{
    using namespace market::codes;
    return action == kRefused || std::count(kDelivering.begin(), kDelivering.end(), action) != 0 ||
           std::count(kSignedByAgent.begin(), kSignedByAgent.end(), action) != 0;
}

class AlertsWithoutTrayTest : public ProgramOnDesktopTest {
protected:
    // One private session bus: the accessibility bus behind it, the
    // notification service, the program; no tray host anywhere.
    AlertsWithoutTrayTest()
        : ProgramOnDesktopTest({.accessibilityBus = true,
                                .notificationService = true,
                                .windowManager = true,
                                .marketOptions = {"--orders", "8", "--seed", "5", "--auto-sign-in"}})
    {}

    void SetUp() override
    {
        ProgramOnDesktopTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QJsonObject state;
        ASSERT_NO_FATAL_FAILURE(StartProgramUntil(GridFilledAndTraced, kGridTimeout, &state));
        sellerNick_ = state["sellerNick"].toString().toStdString();
        const std::vector<unsigned long> windows = MainWindowsOnceOne(program_.Process().Pid(), state);
        ASSERT_EQ(windows.size(), 1u);
        window_ = windows.front();
    }

    // The grid row (index among the data rows) whose parcel the market moves
    // on until its latest event needs the seller's attention; the program
    // has not traced that event yet. Nothing when no parcel gets there.
    std::optional<int> MoveAParcelToANoticeWord()
    {
        const QJsonArray rows = program_.State()["rows"].toArray();
        for (int row = 0; row < rows.size(); ++row) {
            const QJsonArray cells = rows[row].toObject()["cells"].toArray();
            if (kNoticeWords.contains(cells.at(4).toString())) continue;
            const QString parcel = cells.at(2).toString();
            for (int step = 0; step < 30; ++step) {
                market_.Control("advance?parcel=" + parcel.toStdString());
                const std::optional<QJsonObject> journey = Parcel(parcel);
                if (!journey) break;
                const QJsonArray events = (*journey)["events"].toArray();
                const std::string latest = events.last().toObject()["action"].toString().toStdString();
                if (IsNoticeCode(latest)) return row;
                if ((*journey)["upcoming"].toInt() == 0) break;
            }
        }
        return std::nullopt;
    }

    std::optional<QJsonObject> Parcel(const QString& logisticsNumber) const
    {
        for (const QJsonValue& order : market_.ControlJson("orders")["orders"].toArray()) {
            for (const QJsonValue& parcel : order.toObject()["parcels"].toArray()) {
                if (parcel.toObject()["logisticsNumber"].toString() == logisticsNumber)
                    return parcel.toObject();
            }
        }
        return std::nullopt;
    }

    void ClickInWindow(int x, int y)
    {
        const QJsonObject place = program_.State()["geometry"].toObject();
        MouseClick(place["x"].toInt() + x, place["y"].toInt() + y);
    }

    void Minimise()
    {
        ClickInWindow(kMinimiseCentreX, kMinimiseCentreY);
        ASSERT_TRUE(WaitUntil([&] { return !WindowViewable(window_); }, kStartTimeout))
            << "the window was not minimised";
    }

    std::optional<int> CurrentRow()
    {
        const std::optional<GridCells> grid = ReadGridCells(program_.Process().Pid(), 0, folder_);
        return grid ? grid->currentRow : std::nullopt;
    }

    std::optional<NotificationRequest> UpdateNotification() const
    {
        for (const NotificationRequest& request : notificationService_.Requests())
            if (request.body == kUpdateNotice) return request;
        return std::nullopt;
    }

    std::string sellerNick_;
    unsigned long window_ = 0;
};

TEST_F(AlertsWithoutTrayTest, AnUpdateNoticeBecomesADesktopNotificationWhoseClickShowsTheParcelsRow)
{
    const std::optional<int> alerted = MoveAParcelToANoticeWord();
    ASSERT_TRUE(alerted.has_value()) << "no parcel of the demo market reached a notice word";

    // The seller asks for a refresh and minimises the window (without a tray
    // the minimise button minimises); the traces answer slowly, so the
    // notice comes while the window is minimised.
    ASSERT_NE(market_.Control("faults?endpoint=trace&rate=1&kinds=delay&delay=5000").find("\"ok\":true"),
              std::string::npos);
    const QJsonObject place = program_.State()["geometry"].toObject();
    ClickInWindow(kLastStatusPartCentreX, LastStatusPartCentreY(place["height"].toInt()));
    ASSERT_NO_FATAL_FAILURE(Minimise());

    std::optional<NotificationRequest> notice;
    ASSERT_TRUE(WaitUntil(
        [&] {
            notice = UpdateNotification();
            return notice.has_value();
        },
        kGridTimeout))
        << "no notification of the update\n"
        << program_.Log();
    market_.Control("faults?clear=1");
    EXPECT_EQ(notice->summary, sellerNick_);
    EXPECT_EQ(notice->appName, "Dorvan");
    EXPECT_EQ(notice->appIcon, "dorvan");
    EXPECT_EQ(notice->expireTimeout, 3000);
    EXPECT_GT(notice->imageWidth, 0) << "no picture of the seller";
    EXPECT_GT(notice->imageHeight, 0);
    EXPECT_NE(std::find(notice->actions.begin(), notice->actions.end(), "default"), notice->actions.end());
    EXPECT_TRUE(WaitUntil([&] { return AsksForAttention(window_); }, kStartTimeout))
        << "the minimised window did not ask for attention";
    EXPECT_FALSE(WindowViewable(window_)) << "the notice alone brought the window back";

    // A click on the notification: the window is back with the row current.
    ASSERT_TRUE(notificationService_.Click(notice->id));
    ASSERT_TRUE(WaitUntil([&] { return WindowViewable(window_); }, kStartTimeout))
        << "the click did not bring the window back";
    EXPECT_TRUE(WaitUntil([&] { return CurrentRow() == alerted; }, kStartTimeout))
        << "current row " << CurrentRow().value_or(-1) << ", the notice's row " << *alerted;

    // The seller moves the cursor to another row and minimises again; the
    // click finds the notice's row again.
    const std::optional<GridCells> cells = ReadGridCells(program_.Process().Pid(), 1, folder_);
    ASSERT_TRUE(cells.has_value() && cells->cells.size() > 1);
    const int other = *alerted == 0 ? 1 : 0;
    MouseClick(cells->cells[other].CentreX(), cells->cells[other].CentreY());
    ASSERT_TRUE(WaitUntil([&] { return CurrentRow() == other; }, kStartTimeout));
    ASSERT_NO_FATAL_FAILURE(Minimise());
    ASSERT_TRUE(notificationService_.Click(notice->id));
    ASSERT_TRUE(WaitUntil([&] { return WindowViewable(window_); }, kStartTimeout))
        << "the second click did not bring the window back";
    EXPECT_TRUE(WaitUntil([&] { return CurrentRow() == alerted; }, kStartTimeout))
        << "current row " << CurrentRow().value_or(-1) << ", the notice's row " << *alerted;
    EXPECT_TRUE(program_.Process().Running());
}

}  // namespace
}  // namespace e2e
