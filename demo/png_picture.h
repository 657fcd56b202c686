#pragma once
// The demo seller's avatar: a small PNG picture drawn here (a head and
// shoulders on a coloured ground), so that no picture file is needed.
#include <cstdint>
#include <string>

namespace market {

// A PNG file of `size` x `size` pixels, 24-bit colour; the hue follows `seed`.
std::string AvatarPng(std::uint64_t seed, int size = 64);

}  // namespace market
