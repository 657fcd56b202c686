#include "shell/ui/start_up.h"

#include <QApplication>

#include "common/program_values.h"
#include "platform/messages.h"
#include "platform/start_times.h"
#include "shell/shut_down.h"
#include "shell/ui/main_window.h"

int StartUp()
{
    ok1Table = new platform::SqliteTable;
    ok2Table = new platform::SqliteTable;
    orderDb = new platform::SqliteDB;
    platform::SetEndOfProgramRoutine(&ShutDown);

    // The program lives on in the tray with its window hidden; it ends only
    // through its own ways out, never because no window is visible.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::MarkStartStage("main-window-begun");
    MainWindow window;
    platform::MarkStartStage("main-window-built");
    window.show();
    platform::MarkStartStage("main-window-shown");
    QApplication::exec();

    // The process ends here, with the end-of-program routine, rather than by
    // unwinding: trace lookups may still be running on worker threads and
    // must not meet a grid or window that is being destroyed.
    platform::EndProgram(0);
}
