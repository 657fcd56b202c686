// Splitting of addresses (host, port, path) and TextBetween, the cut between
// two markers it builds on. Input: an address; or text, start marker and end
// marker separated by zero bytes.
#include "fuzz_support.h"
#include "web/url_split.h"

using platform::Text;

namespace {

void CheckHost(const Text& url, bool lastTwoLabels, bool keepPort)
{
    const Text host = HostOfUrl(url, lastTwoLabels, keepPort);
    // Lower-case, and without the port unless it was asked for.
    FUZZ_CHECK(platform::LowerAscii(host) == host);
    if (!keepPort) FUZZ_CHECK(platform::Find(host, ":") < 0);
    if (lastTwoLabels) FUZZ_CHECK(platform::Split(host, ".").size() <= 2);
    FUZZ_CHECK(host.size() <= url.size());
}

void CheckTextBetween(const Text& text, const Text& start, const Text& end)
{
    const Text between = TextBetween(text, start, end);
    if (between.empty()) return;
    // What is cut out stands between the two markers in the text.
    FUZZ_CHECK(fuzz::IsPieceOf(start + between + end, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Text input = fuzz::TextOf(data, size);
    const auto parts = fuzz::PartsOf(input, '\0', 3);
    const Text& url = parts[0];

    for (bool lastTwo : {false, true})
        for (bool keepPort : {false, true}) CheckHost(url, lastTwo, keepPort);

    FUZZ_CHECK(PortOfUrl(url) >= 0);

    const Text path = PathOfUrl(url);
    FUZZ_CHECK(platform::StartsWith(path, "/"));
    FUZZ_CHECK(path == "/" || platform::EndsWith(url, path));

    CheckTextBetween(parts[0], parts[1], parts[2]);
    CheckTextBetween(url, "://", "/");
    return 0;
}
