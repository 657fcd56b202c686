#include "json_text.h"

#include <cstdio>

namespace market {
namespace {

enum class HighBytes { DoubleByteUnits, Kept, Escaped };

void AppendEscaped(std::string& out, unsigned char byte)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
    out += escaped;
}

std::string Quote(std::string_view text, HighBytes high)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (high == HighBytes::Escaped) {
                AppendEscaped(out, byte);
            } else {
                out.push_back(c);
                // A lead byte takes the byte after it along, unescaped.
                if (high == HighBytes::DoubleByteUnits && byte >= 0x81 && i + 1 < text.size())
                    out.push_back(text[++i]);
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F)
                AppendEscaped(out, byte);
            else
                out.push_back(c);
        }
    }
    out += "\"";
    return out;
}

}  // namespace

std::string JsonQuoted(std::string_view gbk)
{
    return Quote(gbk, HighBytes::DoubleByteUnits);
}
std::string JsonQuotedUtf8(std::string_view utf8)
{
    return Quote(utf8, HighBytes::Kept);
}
std::string JsonQuotedBytes(std::string_view bytes)
{
    return Quote(bytes, HighBytes::Escaped);
}

}  // namespace market
