// The avatar is a well-formed PNG file: signature, chunks with correct
// checksums, and image data that inflates to the size its header promises.
#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

#include "demo/png_picture.h"

namespace market_test {
namespace {

std::uint32_t BigEndian(const std::string& bytes, size_t at)
{
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST(AvatarPicture, IsAWellFormedPng)
{
    for (int size : {1, 32, 64}) {
        std::string png = market::AvatarPng(4, size);
        ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        std::vector<std::string> types;
        std::string data;
        size_t at = 8;
        while (at + 12 <= png.size()) {
            std::uint32_t length = BigEndian(png, at);
            std::string typed = png.substr(at + 4, 4 + length);
            uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                              static_cast<uInt>(typed.size()));
            EXPECT_EQ(BigEndian(png, at + 8 + length), static_cast<std::uint32_t>(crc));
            types.push_back(typed.substr(0, 4));
            if (types.back() == "IHDR") {
                EXPECT_EQ(BigEndian(typed, 4), static_cast<std::uint32_t>(size));
                EXPECT_EQ(BigEndian(typed, 8), static_cast<std::uint32_t>(size));
            }
            if (types.back() == "IDAT") data += typed.substr(4);
            at += 12 + length;
        }
        EXPECT_EQ(at, png.size());
        EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        std::vector<Bytef> pixels(static_cast<size_t>(size) * (1 + size * 3) + 1);
        uLongf unpacked = pixels.size();
        ASSERT_EQ(
            uncompress(pixels.data(), &unpacked, reinterpret_cast<const Bytef*>(data.data()), data.size()),
            Z_OK);
        EXPECT_EQ(unpacked, static_cast<uLongf>(size) * (1 + size * 3));
    }
}

}  // namespace
}  // namespace market_test
