/*
 * Carries out the desktop fixture that its header declares. SetUp skips the test when the display
 * or a needed tool is missing, then starts only the parts the test asked for, each in the shared
 * test folder. StartProgram ends any copy still running before it starts a new one. The free
 * helpers read the program's state JSON to judge when work has started and to find the main
 * window.
 */
#include "program_on_desktop_fixture.h"

#include <fstream>
#include <sstream>

#include "e2e_texts.h"
#include "tests/support/missing_thing.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// An unopenable file yields an empty string, so the trayer failure message then simply carries no
// log.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string ProgramOnDesktopTest::MissingTools() const
{
    std::string missing;
    // Joins the non-empty lists with ", ": "a" then "" then "b" gives "a, b", so an empty list
    // leaves no stray separator.
    const auto add = [&missing](const std::string& more) {
        if (!more.empty()) missing += (missing.empty() ? "" : ", ") + more;
    };
    if (parts_.desktopTools) add(MissingDesktopTools());
    if (parts_.tray) add(MissingTrayTools());
    if (parts_.windowManager) add(MissingWindowManagerTools());
    if (parts_.notificationService) add(MissingNotificationTools());
    return missing;
}

void ProgramOnDesktopTest::SetUp()
{
    if (!HaveDisplay()) SKIP_FOR_MISSING() << "needs an X display (run under xvfb-run)";
    const std::string missing = MissingTools();
    if (!missing.empty()) SKIP_FOR_MISSING() << "needs the desktop tools: " << missing;

    // ASSERT returns from SetUp at the first part that fails, so no later part is started; the
    // notification service comes after the bus it runs on.
    if (parts_.accessibilityBus) {
        ASSERT_TRUE(bus_.Start(folder_)) << "no accessibility bus";
    }
    if (parts_.notificationService) {
        ASSERT_TRUE(notificationService_.Start(folder_)) << "the notification service did not start";
    }
    if (parts_.windowManager) {
        ASSERT_TRUE(windowManager_.Start(folder_)) << "openbox did not start";
    }
    if (parts_.tray) {
        ASSERT_TRUE(tray_.Start(folder_)) << "trayer did not start: " << ReadText(folder_ / "trayer.log");
    }
    if (!parts_.marketOptions.empty()) {
        ASSERT_TRUE(market_.Start(parts_.marketOptions, folder_));
    }
}

void ProgramOnDesktopTest::StartProgram()
{
    program_.Process().Stop();
    // Clearing the state dump and command file keeps the next WaitForState from reading the
    // stopped copy's last state.
    fs::remove(folder_ / "dorvan-state.json");
    fs::remove(folder_ / "dorvan-state.json.command");
    ASSERT_TRUE(program_.Start(market_.Base(), programDir_, folder_, "dorvan"));
}

void ProgramOnDesktopTest::StartProgramUntil(const std::function<bool(const QJsonObject&)>& condition,
                                             Clock::duration timeout, QJsonObject* state)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(program_.WaitForState(condition, timeout, state)) << program_.Log();
}

bool GridFilled(const QJsonObject& state)
{
    return state["timer1Interval"].toInt() == kRefreshIntervalMs && state["rowCount"].toInt() > 0;
}

bool GridFilledAndTraced(const QJsonObject& state)
{
    // Compares the JSON values themselves, so the traced count must equal the row count exactly.
    return GridFilled(state) && state["status2"].toString().startsWith(kLastRefresh) &&
           state["tracedRows"] == state["rowCount"];
}

std::vector<unsigned long> MainWindowsOnceOne(pid_t pid, const QJsonObject& state)
{
    // Anchored so that windows whose titles merely contain the caption are not counted.
    const std::string caption = "^" + state["caption"].toString().toStdString() + "$";
    std::vector<unsigned long> windows;
    // On timeout, the last list read is returned, which may be empty or hold several windows.
    WaitUntil(
        [&] {
            windows = WindowsOfProcess(pid, caption);
            return windows.size() == 1;
        },
        kStartTimeout);
    return windows;
}

}  // namespace e2e
