#pragma once
// Quoting of texts inside JSON.
#include <string>
#include <string_view>

namespace market {

// A JSON string literal of a code page 936 text, as the marketplace's
// replies carry it: double-byte characters stay as they are (also when
// their second byte is a backslash or another ASCII sign).
std::string JsonQuoted(std::string_view gbk);
// A JSON string literal of a UTF-8 text (the control interface).
std::string JsonQuotedUtf8(std::string_view utf8);
// A JSON string literal in plain ASCII: every byte of 0x80 and above becomes
// \u00XX, so that any bytes (a request body, a header) survive unchanged as
// the code points 0 to 255.
std::string JsonQuotedBytes(std::string_view bytes);

}  // namespace market
