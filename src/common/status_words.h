#pragma once
// The seven status words and the row colours that go with them.
#include <optional>
#include <vector>

#include "common/texts.h"
#include "platform/grid_store.h"

namespace status_colours {
// Windows colour values 0x00BBGGRR.
constexpr platform::ColourRef kSigned = 0xC0C0C0;            // silver
constexpr platform::ColourRef kSignedByAgent = 0x00FF00;     // green
constexpr platform::ColourRef kShipped = 0xFF8080;           // light blue
constexpr platform::ColourRef kTransitWarehouse = 0x808080;  // grey
constexpr platform::ColourRef kDelivering = 0xFF0000;        // blue
constexpr platform::ColourRef kRefused = 0x808000;           // teal
constexpr platform::ColourRef kOverdue = 0x0000FF;           // red: stalled parcels
}  // namespace status_colours

// The six recognised words, in the order the code maintenance window offers them.
const std::vector<platform::Text>& RecognisedStatusWords();
// The background of a recognised word; nothing for any other word.
std::optional<platform::ColourRef> ColourOfStatusWord(const platform::Text& word);
