#include "png_picture.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace market {
namespace {

void AppendBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void AppendChunk(std::string& out, const char* type, const std::string& data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::array<unsigned char, 3> PixelAt(int x, int y, int size, const std::array<unsigned char, 3>& ground)
{
    // Coordinates on a 0..1 square: a round head over rounded shoulders.
    double u = (x + 0.5) / size, v = (y + 0.5) / size;
    double head = (u - 0.5) * (u - 0.5) + (v - 0.38) * (v - 0.38);
    double shoulders = (u - 0.5) * (u - 0.5) / 0.12 + (v - 1.02) * (v - 1.02) / 0.16;
    if (head < 0.035 || shoulders < 1.0) return {250, 250, 250};
    // A soft vertical shade of the ground colour.
    double shade = 0.8 + 0.2 * (1.0 - v);
    return {static_cast<unsigned char>(ground[0] * shade), static_cast<unsigned char>(ground[1] * shade),
            static_cast<unsigned char>(ground[2] * shade)};
}

}  // namespace

std::string AvatarPng(std::uint64_t seed, int size)
{
    size = std::clamp(size, 1, 512);
    static const std::array<std::array<unsigned char, 3>, 4> kGrounds = {
        {{255, 110, 40}, {60, 140, 230}, {70, 180, 110}, {180, 90, 200}}};
    const auto& ground = kGrounds[seed % kGrounds.size()];

    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back('\0');  // filter type: none
        for (int x = 0; x < size; ++x)
            for (unsigned char channel : PixelAt(x, y, size, ground))
                raw.push_back(static_cast<char>(channel));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return std::string();

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    AppendBigEndian(header, static_cast<std::uint32_t>(size));
    AppendBigEndian(header, static_cast<std::uint32_t>(size));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    AppendChunk(png, "IEND", std::string());
    return png;
}

}  // namespace market
