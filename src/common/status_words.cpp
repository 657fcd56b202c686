#include "common/status_words.h"

const std::vector<platform::Text>& RecognisedStatusWords()
{
    static const std::vector<platform::Text> words = {
        texts::kSigned,           texts::kSignedByAgent, texts::kShipped,
        texts::kTransitWarehouse, texts::kDelivering,    texts::kRefused,
    };
    return words;
}

std::optional<platform::ColourRef> ColourOfStatusWord(const platform::Text& word)
{
    if (word == texts::kSigned) return status_colours::kSigned;
    if (word == texts::kSignedByAgent) return status_colours::kSignedByAgent;
    if (word == texts::kShipped) return status_colours::kShipped;
    if (word == texts::kTransitWarehouse) return status_colours::kTransitWarehouse;
    if (word == texts::kDelivering) return status_colours::kDelivering;
    if (word == texts::kRefused) return status_colours::kRefused;
    return std::nullopt;
}
