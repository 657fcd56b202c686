#pragma once
// Installs the Qt desktop services (qt_desktop.h) for the whole program.
// Call once, after the QApplication exists and before any window is made.
namespace platform::qt {

void InstallQtPlatform();

}  // namespace platform::qt
