#pragma once
// The pictures the main window carries from the start: the 512 x 512
// picture of the title bar's picture box and the 32 x 32 icon of the window
// and the tray (with its 48 x 48 and 64 x 64 drawings for desktops scaled
// by 1.5 and 2). Both are drawn at start-up, on the user-interface thread.
#include <QIcon>
#include <QImage>

QImage DrawFormPicture();
QIcon DrawFormIcon();
