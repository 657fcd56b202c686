#include "actions/url_encode.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscape(platform::Text& out, unsigned char byte)
{
    out.push_back('%');
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0x0F]);
}

bool KeptUnencoded(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           byte == '.' || byte == '-' || byte == '_';
}

}  // namespace

platform::ByteArray ToUtf8(const platform::Text& gbk)
{
    // The conversion would carry a zero byte over as a zero byte; what
    // follows it is not part of the result, so it need not be converted.
    return platform::Utf8FromGbkMarkingInvalid(platform::TextOfBytes(gbk));
}

platform::Text UrlEncode(const platform::Text& bytes)
{
    platform::Text out;
    out.reserve(bytes.size() * 3);
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x7F) {
            AppendEscape(out, byte);
            if (i + 1 < bytes.size()) {
                AppendEscape(out, static_cast<unsigned char>(bytes[i + 1]));
                i += 2;
            } else {
                i += 1;
            }
        } else if (KeptUnencoded(byte)) {
            out.push_back(static_cast<char>(byte));
            i += 1;
        } else {
            AppendEscape(out, byte);
            i += 1;
        }
    }
    return out;
}
