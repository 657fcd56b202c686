#pragma once
// Splitting of an address into host, port and object path, done on the text
// itself rather than by a URL parser, and the cut between two markers that
// the splitting builds on. All positions are 1-based byte positions and every
// search steps over double-byte characters as units.
#include "platform/text.h"

// The host of `url`, lower-case. With `lastTwoLabels` only its last two
// labels ("shop.mall.example" -> "mall.example"); with `keepPort` an
// explicit ":port" stays attached.
platform::Text HostOfUrl(const platform::Text& url, bool lastTwoLabels = false, bool keepPort = false);

// The explicit port of `url`; else 443 when it begins with "https" (any
// letter case) and 80 otherwise. A colon followed by no digits gives 0.
int PortOfUrl(const platform::Text& url);

// From the first "/" after the host to the end, query included, in the letter
// case of `url`; "/" when there is none.
platform::Text PathOfUrl(const platform::Text& url);

// The text between the first `startMarker` and the first `endMarker` after
// it; empty when either is missing.
platform::Text TextBetween(const platform::Text& text, const platform::Text& startMarker,
                           const platform::Text& endMarker);
