#pragma once
// The window that owns the program's message and input boxes (the main
// window); without one they are shown on their own.
class QWidget;

namespace platform::qt {

void SetDialogOwner(QWidget* owner);
QWidget* DialogOwner();

}  // namespace platform::qt
