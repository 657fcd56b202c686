#pragma once
// What the fuzz targets share: a check that stops the run on a broken
// promise (so that the fuzzer reports a logic fault as it reports a crash),
// the cutting of one input into several texts, and a scratch folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

inline std::string TextOf(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at `separator` into at most `count` parts; missing parts are
// empty, and the last part keeps any further separators.
inline std::vector<std::string> PartsOf(std::string_view input, char separator, size_t count)
{
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        const size_t at = input.find(separator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    parts.emplace_back(input);
    parts.resize(count);
    return parts;
}

// Is `part` a piece of `whole` (byte for byte)?
inline bool IsPieceOf(std::string_view part, std::string_view whole)
{
    return whole.find(part) != std::string_view::npos;
}

// Is `text` well-formed UTF-8 (no overlong forms, no surrogates)?
bool IsValidUtf8(std::string_view text);

// A fresh folder for the run's files: in memory (/dev/shm) when there is
// one, as files there are quick; removed at exit.
const std::string& ScratchFolder();

}  // namespace fuzz
