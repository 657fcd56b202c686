// The executable: reads its own command line (only --help and --version;
// anything else is refused), prepares Qt (and the browser engine, which
// cannot use its sandbox when run by root), decides where the program's
// files go and makes the user's folders of them private, installs the Qt
// desktop services, and hands over to StartUp, unless the program has
// nowhere to keep its files (no home folder, or a folder of another user):
// then it says so and ends.
//
// Qt never sees the command line: a switch meant for Qt or for the browser
// engine (such as one that opens a debugging port onto the signed-in pane)
// has no way in. Browser switches are given through the environment
// variable QTWEBENGINE_CHROMIUM_FLAGS instead. The one switch Qt gets is the
// program's own: on a Wayland desktop with XWayland, -platform for X11
// (platform/qt_platform_choice.h). It goes on Qt's command line rather than
// into the environment, so that programs started from here (the IM client)
// make their own choice.
//
// DORVAN_PROGRAM_DIR, when set, names the folder that stands for the
// program directory (where Config.ini, the sellers' databases and their
// locks are kept, and the current user's registry hive with them), so that
// tests and demos keep them out of the build folder and out of the user's
// own folders (platform/program_dir_setting.h).
#include <QApplication>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/program_dir.h"
#include "platform/program_dir_setting.h"
#include "platform/qt/install_qt_platform.h"
#include "platform/qt_platform_choice.h"
#include "platform/start_times.h"
#include "shell/accept_program_folders.h"
#include "shell/ui/start_up.h"

#ifndef DORVAN_VERSION
#define DORVAN_VERSION "unknown"
#endif

namespace {

// The exit status of a command line the program does not take.
constexpr int kUsageStatus = 2;

void PrintHelp(std::FILE* stream)
{
    std::fputs(
        "用法 Usage: dorvan [--help | --version]\n"
        "\n"
        "跟踪淘宝店铺已发货订单的物流信息。\n"
        "Tracks the parcels of a Taobao shop's shipped orders.\n"
        "\n"
        "  --help     显示本说明后退出 / show this help and exit\n"
        "  --version  显示版本号后退出 / show the version and exit\n",
        stream);
}

// Answers --help and --version; -1 when the program is to run (no argument).
int AnswerCommandLine(int argc, char* argv[])
{
    if (argc <= 1) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        PrintHelp(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("dorvan " DORVAN_VERSION "\n", stdout);
        return 0;
    }
    PrintHelp(stderr);
    return kUsageStatus;
}

}  // namespace

int main(int argc, char* argv[])
{
    platform::MarkStartStage("main-entered");
    if (const int status = AnswerCommandLine(argc, argv); status >= 0) return status;

    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    }
    platform::ApplyProgramDirectoryVariable();
    const platform::FolderReport folders = platform::PrepareProgramFolders();

    // Qt gets the program's name, and the window-system plug-in when the
    // program chose one; QApplication keeps a reference to the count, so
    // both live as long as the program.
    static char programName[] = "dorvan";
    static char platformSwitch[] = "-platform";
    static std::string platformName = platform::ChooseQtPlatform(platform::CurrentDisplayEnvironment());
    static int qtArgc = 1;
    static char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr, nullptr,
                             nullptr};
    if (!platformName.empty()) {
        qtArgv[qtArgc++] = platformSwitch;
        qtArgv[qtArgc++] = platformName.data();
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(qtArgc, qtArgv);
    platform::MarkStartStage("qapplication-made");
    platform::qt::InstallQtPlatform();
    if (!AcceptProgramFolders(folders)) return 1;
    return StartUp();
}
