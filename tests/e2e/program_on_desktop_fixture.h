#pragma once
// The fixture of the end-to-end tests that run the real program on the
// test's display: before each test the display and the tools the test works
// with are checked (the test is skipped without them), and the parts of the
// desktop the test asks for are started in the order the program needs them:
// a session bus with the accessibility bus behind it, the desktop's
// notification service on that bus, a window manager, the notification area
// and the demo marketplace. Everything ends with the test, the program
// first.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop_driver.h"
#include "e2e_support.h"
#include "notification_service.h"
#include "tray_driver.h"
#include "window_manager.h"

namespace e2e {

// What a test needs of the desktop.
struct DesktopParts {
    // The mouse, keys, clipboard and window tools (MissingDesktopTools()).
    bool desktopTools = true;
    bool accessibilityBus = false;
    bool notificationService = false;
    bool windowManager = false;
    // trayer as the notification area.
    bool tray = false;
    // The demo marketplace's options; without any, the test starts its
    // marketplaces itself.
    std::vector<std::string> marketOptions = {};
};

class ProgramOnDesktopTest : public testing::Test {
protected:
    explicit ProgramOnDesktopTest(DesktopParts parts) : parts_(std::move(parts)) {}

    void SetUp() override;

    // Starts the program as "dorvan" in programDir_ against market_: again
    // after a copy that still runs is ended, with the same home and cookie
    // file and a fresh state dump.
    void StartProgram();
    // StartProgram(), then waits until the program's state satisfies
    // `condition`; `state` gets the last state read.
    void StartProgramUntil(const std::function<bool(const QJsonObject&)>& condition, Clock::duration timeout,
                           QJsonObject* state = nullptr);
    // The cookie file of the program StartProgram() starts.
    std::filesystem::path CookieFile() const { return folder_ / "dorvan-home" / "cookies.txt"; }

    TempFolder folder_;
    AccessibilityBus bus_;
    NotificationService notificationService_;
    WindowManager windowManager_;
    TrayHost tray_;
    DemoMarket market_;
    ProgramCopy program_;
    const std::filesystem::path programDir_ = folder_ / "program";

private:
    // The tools the parts need that are not there, for the skip message.
    std::string MissingTools() const;

    DesktopParts parts_;
};

// The start of work done: the refresh timer runs at its interval and the
// grid has its rows.
bool GridFilled(const QJsonObject& state);
// GridFilled(), every row traced and the status bar telling of the refresh.
bool GridFilledAndTraced(const QJsonObject& state);

// The shown top-level windows of the program with process id `pid` that
// carry the main window's caption in `state`: once there is exactly one, or
// those there are when the start timeout has passed.
std::vector<unsigned long> MainWindowsOnceOne(pid_t pid, const QJsonObject& state);

}  // namespace e2e
