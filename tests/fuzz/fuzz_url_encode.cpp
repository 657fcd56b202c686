// The IM contact address encoders: ToUtf8 (code page 936 to UTF-8) and
// UrlEncode (percent-escapes), and the address built from a buyer's and a
// seller's name. Input: a name; or buyer and seller separated by a zero byte.
#include "actions/buyer_message.h"
#include "actions/url_encode.h"
#include "fuzz_support.h"

using platform::Text;

namespace {

int HexValue(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Percent-escapes read back; false for anything UrlEncode never writes.
bool Decode(const Text& encoded, Text& bytes)
{
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            if (i + 2 >= encoded.size()) return false;
            const int high = HexValue(encoded[i + 1]), low = HexValue(encoded[i + 2]);
            if (high < 0 || low < 0) return false;
            bytes.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                   c == '-' || c == '_') {
            bytes.push_back(c);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text input = fuzz::TextOf(data, size);

    const Text encoded = UrlEncode(input);
    FUZZ_CHECK(encoded.size() <= 3 * input.size());
    Text decoded;
    FUZZ_CHECK(Decode(encoded, decoded));
    FUZZ_CHECK(decoded == input);

    const platform::ByteArray utf8 = ToUtf8(input);
    FUZZ_CHECK(utf8.find('\0') == std::string::npos);
    FUZZ_CHECK(fuzz::IsValidUtf8(utf8));
    // A character takes at most three bytes in UTF-8, a "?" one for each
    // byte it stands for.
    FUZZ_CHECK(utf8.size() <= 3 * input.size());

    const auto names = fuzz::PartsOf(input, '\0', 2);
    const Text address = ImContactAddress(names[0], names[1]);
    FUZZ_CHECK(platform::EndsWith(address, UrlEncode(names[1])));
    FUZZ_CHECK(fuzz::IsPieceOf(UrlEncode(ToUtf8(names[0])), address));
    return 0;
}
