#include "platform/system_error_text.h"

#include <cstring>
#include <string>

namespace platform {

Text SystemErrorText(int error)
{
    try {
        char buffer[256] = {};
        // The GNU form: the result may be a fixed text rather than `buffer`.
        const char* description = ::strerror_r(error, buffer, sizeof buffer);
        if (description == nullptr) return Text();
        // The locale's texts are UTF-8 on the systems the program runs on.
        return GbkFromUtf8(description);
    } catch (...) {
        return Text();
    }
}

}  // namespace platform
