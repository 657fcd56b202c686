#include "web/url_split.h"

using platform::Text;

platform::Text HostOfUrl(const Text& url, bool lastTwoLabels, bool keepPort)
{
    Text address = platform::LowerAscii(url);
    if (platform::Right(address, 1) != "/") address += "/";

    Text host;
    if (platform::Left(address, 8) == "https://") {
        host = TextBetween(address, "https://", "/");
    } else {
        // Only the https test is anchored at the start; "http://" counts
        // wherever it stands, so an address holding it in its query takes the
        // host after that occurrence.
        if (platform::Find(address, "http://") < 0) address = "http://" + address;
        host = TextBetween(address, "http://", "/");
    }

    if (lastTwoLabels) {
        std::vector<Text> labels = platform::Split(host, ".");
        if (labels.size() >= 2) host = labels[labels.size() - 2] + "." + labels.back();
    }

    if (keepPort) return host;
    int colon = platform::Find(host, ":");
    return colon > 0 ? platform::Left(host, colon - 1) : host;
}

int PortOfUrl(const Text& url)
{
    Text host = HostOfUrl(url, false, true);
    const int lastColon = platform::FindLast(host, ":");
    if (lastColon > 0) {
        Text digits = platform::Middle(host, lastColon + 1, static_cast<int>(host.size()));
        // Only leading decimal digits make the number: no sign, no spaces.
        if (digits.empty() || digits[0] < '0' || digits[0] > '9') return 0;
        return platform::ToInt(digits);
    }
    return platform::Left(platform::LowerAscii(url), 5) == "https" ? 443 : 80;
}

platform::Text PathOfUrl(const Text& url)
{
    Text host = HostOfUrl(url);
    int hostAt = platform::FindNoCase(url, host, 1);
    int slash = platform::Find(url, "/", hostAt > 0 ? hostAt : 1);
    if (slash < 0) return "/";
    return platform::Middle(url, slash, static_cast<int>(url.size()) - slash + 1);
}

platform::Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker)
{
    int start = platform::Find(text, startMarker, 1);
    if (start < 0) return Text();
    start += static_cast<int>(startMarker.size());
    int end = platform::Find(text, endMarker, start);
    if (end < 0) return Text();
    return platform::Middle(text, start, end - start);
}
