// Showing the main window again brings it to the front, the focus in the
// grid.
#include "shell/ui/main_window.h"

void MainWindow::SetVisible(bool visible)
{
    if (!visible) {
        KeepPlace();
        hide();
        return;
    }
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    FocusGridIfInSight();
}
