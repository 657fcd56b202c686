#pragma once
// The 32 × 32 window icon: a Windows icon file of exactly 3262 bytes, made
// from a fixed template with the picture's pixels patched in.
#include "platform/text.h"

constexpr int kWindowIconFileSize = 3262;
constexpr int kWindowIconPixelOffset = 62;
constexpr int kWindowIconPixelBytes = 3072;  // 32 rows × 32 pixels × 3 bytes

// The template: header, directory entry, bitmap info header, zero pixels and
// a zero (fully opaque) mask.
const platform::ByteArray& WindowIconTemplate();
// The icon with the last 3072 bytes of `bitmap24` (a 24-bit 32 × 32 bitmap:
// rows bottom first, blue, green, red) as its colour pixels. A shorter bitmap
// leaves the template's pixels in place.
platform::ByteArray IconFileFromBitmap(const platform::ByteArray& bitmap24);
