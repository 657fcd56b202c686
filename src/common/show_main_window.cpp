#include "common/show_main_window.h"

#include "common/program_values.h"

void ShowMainWindow()
{
    if (mainWindow != nullptr) mainWindow->SetVisible(true);
}
