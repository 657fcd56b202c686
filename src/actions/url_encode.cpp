#include "actions/url_encode.h"

#include <iconv.h>

#include <cerrno>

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

// A code page 936 to UTF-8 converter that writes "?" for every byte that
// does not begin a valid character, the way the system conversion writes its
// replacement, and steps on with the next byte. One handle per thread.
class Cp936ToUtf8 {
public:
    Cp936ToUtf8() : handle_(iconv_open("UTF-8", "CP936")) {}
    ~Cp936ToUtf8()
    {
        if (Usable()) iconv_close(handle_);
    }
    Cp936ToUtf8(const Cp936ToUtf8&) = delete;
    Cp936ToUtf8& operator=(const Cp936ToUtf8&) = delete;

    std::string Convert(std::string_view input)
    {
        std::string out;
        if (input.empty()) return out;
        if (!Usable()) return ReplaceNonAscii(input);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        out.reserve(input.size() * 2);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (result != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ (an invalid character) or EINVAL (a lead byte cut off by
            // the end): one replacement for the byte, then on with the next.
            out.push_back('?');
            ++in;
            --inLeft;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    bool Usable() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Without a converter only ASCII can be carried over faithfully.
    static std::string ReplaceNonAscii(std::string_view input)
    {
        std::string out(input);
        for (char& c : out) {
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        }
        return out;
    }

    iconv_t handle_;
};

}  // namespace

platform::ByteArray ToUtf8(const platform::Text& gbk)
{
    // The conversion would carry a zero byte over as a zero byte; what
    // follows it is not part of the result, so it need not be converted.
    thread_local Cp936ToUtf8 converter;
    return converter.Convert(platform::TextOfBytes(gbk));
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
