#pragma once
// The two encoders that build the IM contact address: text of the program's
// code page turned into UTF-8, and bytes turned into percent-escapes.
#include "platform/text.h"

// Code page 936 text as UTF-8 bytes, up to (not including) the first zero
// byte. Each byte that does not begin a valid code page 936 character becomes
// "?" and the conversion goes on with the byte after it.
platform::ByteArray ToUtf8(const platform::Text& gbk);

// Percent-encodes the bytes of `bytes`: digits, ASCII letters, ".", "-" and
// "_" stay as they are; a byte of 0x7F or above is written as "%HH" together
// with the byte after it (also "%HH", whatever that byte is) when there is
// one; every other byte becomes "%HH". Hex digits are upper case and nothing
// becomes "+".
platform::Text UrlEncode(const platform::Text& bytes);
