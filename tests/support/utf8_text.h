#pragma once
// Texts of the widget tests written as UTF-8 literals (the Chinese captions
// of the program), as the QStrings the widgets hold. Qt is needed here, so
// only the widget tests include this header.
#include <QString>

namespace test_support {

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace test_support
