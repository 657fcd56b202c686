#pragma once
// Text crossing between the program (code page 936 bytes) and Qt (QString).
#include <QString>

#include "platform/text.h"

namespace platform::qt {

inline QString QStringFromGbk(const Text& gbk)
{
    return QString::fromStdString(Utf8FromGbk(gbk));
}

inline Text GbkFromQString(const QString& text)
{
    return GbkFromUtf8(text.toStdString());
}

}  // namespace platform::qt
