#pragma once
// Installs the Qt desktop services (qt_desktop.h) for the whole program, and
// Qt's own Chinese translations, so that the standard buttons of the message
// and input boxes and the edit boxes' menus read as the program's texts do.
// Call once, after the QApplication exists and before any window is made.
namespace platform::qt {

void InstallQtPlatform();

}  // namespace platform::qt
