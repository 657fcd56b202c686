#include "signin/window_icon.h"

#include <cstdint>

namespace {

void PutLittleEndian(platform::ByteArray& bytes, size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

platform::ByteArray BuildTemplate()
{
    platform::ByteArray icon(kWindowIconFileSize, '\0');
    // Icon file header.
    PutLittleEndian(icon, 0, 0, 2);  // reserved
    PutLittleEndian(icon, 2, 1, 2);  // type: icon
    PutLittleEndian(icon, 4, 1, 2);  // one image
    // Directory entry.
    icon[6] = 32;                        // width
    icon[7] = 32;                        // height
    icon[8] = 0;                         // colour count
    icon[9] = 0;                         // reserved
    PutLittleEndian(icon, 10, 0, 2);     // planes
    PutLittleEndian(icon, 12, 0, 2);     // bit count
    PutLittleEndian(icon, 14, 3240, 4);  // image size
    PutLittleEndian(icon, 18, 22, 4);    // image offset
    // Bitmap info header: the height counts the colour rows and the mask.
    PutLittleEndian(icon, 22, 40, 4);
    PutLittleEndian(icon, 26, 32, 4);
    PutLittleEndian(icon, 30, 64, 4);
    PutLittleEndian(icon, 34, 1, 2);
    PutLittleEndian(icon, 36, 24, 2);
    PutLittleEndian(icon, 38, 0, 4);     // no compression
    PutLittleEndian(icon, 42, 3200, 4);  // image size
    // Resolutions, colour counts, pixels and mask stay zero.
    return icon;
}

}  // namespace

const platform::ByteArray& WindowIconTemplate()
{
    static const platform::ByteArray icon = BuildTemplate();
    return icon;
}

platform::ByteArray IconFileFromBitmap(const platform::ByteArray& bitmap24)
{
    platform::ByteArray icon = WindowIconTemplate();
    if (bitmap24.size() >= static_cast<size_t>(kWindowIconPixelBytes))
        icon.replace(kWindowIconPixelOffset, kWindowIconPixelBytes,
                     bitmap24.substr(bitmap24.size() - kWindowIconPixelBytes));
    return icon;
}
