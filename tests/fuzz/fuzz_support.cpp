/*
 * Checks that bytes form well-formed UTF-8 by decoding each sequence, and makes one scratch folder
 * per process on the first call, removed at exit.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>

namespace fuzz {

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned int code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // Lead bytes 0xC0 and 0xC1 fall to the refusal below, as they only begin overlong
            // two-byte forms.
            length = 2, code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, code = b & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong and out-of-range forms are refused: E0 80 80 decodes to 0, under 0x800, and F4
        // 90 80 80 gives 0x110000.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        // Surrogate halves are refused: ED A0 80 decodes to 0xD800.
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        i += length;
    }
    return true;
}

const std::string& ScratchFolder()
{
    // Never destroyed, so that the removal at exit can still read it.
    static const std::string* folder = [] {
        std::error_code error;
        const std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/dorvan-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        auto* made = new std::string(pattern);
        // The handler calls ScratchFolder again at exit and reads the pointer set here; removal
        // errors are dropped.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return *folder;
}

}  // namespace fuzz
