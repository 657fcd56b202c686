#pragma once
// The pictures the main window carries from the start: the 512 x 512
// picture of the title bar's picture box and the 32 x 32 icon of the window
// and the tray. Both are drawn at start-up.
#include <QIcon>
#include <QImage>

QImage DrawFormPicture();
QIcon DrawFormIcon();
