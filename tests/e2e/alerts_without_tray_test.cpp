// A seller on a desktop without a notification area (no panel with a tray)
// still hears of a parcel that needs attention: the program's balloon goes
// to the desktop's notification service with the same title, text and the
// seller's picture, staying until the seller clicks or closes it, the
// minimised window asks for attention, and a click on the notification
// brings the window back with the parcel's row current, also after the
// seller moved the cursor elsewhere. Each notification leads to what it was
// about, and a newer one of its kind replaces it.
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
                                .marketOptions = {"--orders", "20", "--seed", "5", "--auto-sign-in"}})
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

    std::vector<NotificationRequest> NotificationsSaying(const std::string& body) const
    {
        std::vector<NotificationRequest> found;
        for (const NotificationRequest& request : notificationService_.Requests())
            if (request.body == body) found.push_back(request);
        return found;
    }

    // A press on the status bar's last part once no refresh is under way
    // (a press during one asks for nothing).
    void PressLastStatusPart()
    {
        QJsonObject state;
        ASSERT_TRUE(program_.WaitForState(
            [](const QJsonObject& s) { return s["status2"].toString() != QStringLiteral("正在刷新…"); },
            kGridTimeout, &state));
        const QJsonObject place = state["geometry"].toObject();
        ClickInWindow(kLastStatusPartCentreX, LastStatusPartCentreY(place["height"].toInt()));
    }

    // A parcel moved on to a notice word and a refresh asked for: the
    // notice's row, once its notification (the `count`th update) came.
    void UpdateNoticeComes(size_t count, int& row)
    {
        const std::optional<int> alerted = MoveAParcelToANoticeWord();
        ASSERT_TRUE(alerted.has_value()) << "no parcel of the demo market reached a notice word";
        ASSERT_NO_FATAL_FAILURE(PressLastStatusPart());
        ASSERT_TRUE(
            WaitUntil([&] { return NotificationsSaying(kUpdateNotice).size() >= count; }, kGridTimeout))
            << "no notification of update " << count << "\n"
            << program_.Log();
        row = *alerted;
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
    EXPECT_EQ(notice->expireTimeout, 0) << "it stays until the seller clicks or closes it";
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

TEST_F(AlertsWithoutTrayTest, EachNotificationLeadsToWhatItWasAboutAndANewerUpdateReplacesTheLast)
{
    int first = -1, second = -1;
    ASSERT_NO_FATAL_FAILURE(UpdateNoticeComes(1, first));
    ASSERT_NO_FATAL_FAILURE(UpdateNoticeComes(2, second));
    ASSERT_NE(first, second);
    const std::vector<NotificationRequest> updates = NotificationsSaying(kUpdateNotice);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].replacesId, updates[0].id) << "the desktop's list holds one update";
    const unsigned updateId = updates[1].id;

    // The seller moves the cursor to the first parcel's row; the click on
    // the one notification left shows the second parcel's row.
    const std::optional<GridCells> cells = ReadGridCells(program_.Process().Pid(), 1, folder_);
    ASSERT_TRUE(cells.has_value() && static_cast<int>(cells->cells.size()) > std::max(first, second));
    MouseClick(cells->cells[first].CentreX(), cells->cells[first].CentreY());
    ASSERT_TRUE(WaitUntil([&] { return CurrentRow() == first; }, kStartTimeout));
    ASSERT_TRUE(notificationService_.Click(updateId));
    EXPECT_TRUE(WaitUntil([&] { return CurrentRow() == second; }, kStartTimeout))
        << "current row " << CurrentRow().value_or(-1) << ", the last notice's row " << second;

    // The sign-in expires: the update, clicked now, still shows its row and
    // not the login page.
    ASSERT_NE(market_.Control("signout").find("\"ok\":true"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(PressLastStatusPart());
    const std::string expired = "登录已失效，请重新登录";
    ASSERT_TRUE(WaitUntil([&] { return !NotificationsSaying(expired).empty(); }, kGridTimeout))
        << program_.Log();
    const unsigned expiryId = NotificationsSaying(expired).front().id;
    EXPECT_EQ(NotificationsSaying(expired).front().expireTimeout, 0);
    MouseClick(cells->cells[first].CentreX(), cells->cells[first].CentreY());
    ASSERT_TRUE(WaitUntil([&] { return CurrentRow() == first; }, kStartTimeout));
    ASSERT_TRUE(notificationService_.Click(updateId));
    EXPECT_TRUE(WaitUntil([&] { return CurrentRow() == second; }, kStartTimeout));
    EXPECT_FALSE(program_.State()["paneVisible"].toBool()) << "an update's click opened the login page";

    // The seller signs in again (the demo's login page signs in by itself);
    // the expiry's notification, clicked afterwards, shows the window only.
    ASSERT_NO_FATAL_FAILURE(PressLastStatusPart());
    QJsonObject state;
    ASSERT_TRUE(program_.WaitForState(
        [](const QJsonObject& s) {
            return s["status2"].toString().startsWith(QStringLiteral("上次刷新")) &&
                   !s["paneVisible"].toBool();
        },
        kGridTimeout, &state))
        << state["status2"].toString().toStdString() << "\n"
        << program_.Log();
    EXPECT_EQ(state["status1"].toString(), QStringLiteral("重新登录成功"));
    const int historyBefore = History(program_.State()).size();
    ASSERT_TRUE(notificationService_.Click(expiryId));
    // A later click that leads somewhere shows the click was handled: the
    // update's click moves the cursor back, and the pane never came.
    MouseClick(cells->cells[first].CentreX(), cells->cells[first].CentreY());
    ASSERT_TRUE(WaitUntil([&] { return CurrentRow() == first; }, kStartTimeout));
    ASSERT_TRUE(notificationService_.Click(updateId));
    EXPECT_TRUE(WaitUntil([&] { return CurrentRow() == second; }, kStartTimeout));
    EXPECT_LT(FindInHistory(program_.State(), QJsonObject{{"paneVisible", true}}, historyBefore), 0)
        << "the expiry's click after the sign-in brought the login page back";
    EXPECT_TRUE(program_.Process().Running());
}

}  // namespace
}  // namespace e2e
