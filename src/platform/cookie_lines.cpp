#include "platform/cookie_lines.h"

#include <curl/curl.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform::cookie_lines {

AddressParts SplitAddress(const Text& url)
{
    AddressParts parts;
    Text rest = url;
    size_t scheme = rest.find("://");
    if (scheme != Text::npos) rest = rest.substr(scheme + 3);
    size_t hostEnd = rest.find_first_of("/?#");
    Text authority = rest.substr(0, hostEnd);
    size_t at = authority.rfind('@');
    if (at != Text::npos) authority = authority.substr(at + 1);
    parts.host = LowerAscii(authority.substr(0, authority.find(':')));
    if (hostEnd != Text::npos && rest[hostEnd] == '/') {
        Text path = rest.substr(hostEnd);
        parts.path = path.substr(0, path.find_first_of("?#"));
    }
    return parts;
}

// The cookies of a host: its own, its parent domains' that reach it and its
// sub-domains'; of a path: the path, the paths above it and below it.
bool InScopeOf(const Cookie& c, const AddressParts& address)
{
    const Text& host = address.host;
    if (host.empty()) return false;
    bool domainFits =
        c.domain == host || (!c.hostOnly && EndsWith(host, "." + c.domain)) || EndsWith(c.domain, "." + host);
    bool pathFits = StartsWith(address.path, c.path) || StartsWith(c.path, address.path);
    return domainFits && pathFits;
}

// libcurl's cookie-file line for a cookie ("#HttpOnly_" prefix, a leading
// dot for cookies that reach sub-domains).
Text NetscapeLine(const Cookie& c, long long expires)
{
    Text line;
    if (c.httpOnly) line += "#HttpOnly_";
    if (!c.hostOnly) line += ".";
    line += c.domain;
    line += c.hostOnly ? "\tFALSE\t" : "\tTRUE\t";
    line += c.path.empty() ? Text("/") : c.path;
    line += c.secure ? "\tTRUE\t" : "\tFALSE\t";
    line += std::to_string(expires);
    line += "\t" + c.name + "\t" + c.value;
    return line;
}

bool ParseNetscapeLine(Text line, Cookie& c)
{
    c = Cookie();
    if (StartsWith(line, "#HttpOnly_")) {
        c.httpOnly = true;
        line = line.substr(10);
    } else if (line.empty() || line[0] == '#') {
        return false;
    }
    std::array<Text, 7> fields;
    size_t start = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        size_t tab = (i + 1 < fields.size()) ? line.find('\t', start) : Text::npos;
        if (i + 1 < fields.size() && tab == Text::npos) return false;
        fields[i] = line.substr(start, tab == Text::npos ? Text::npos : tab - start);
        start = tab + 1;
    }
    c.domain = LowerAscii(fields[0]);
    // Every leading dot goes: a cookie's domain is kept without one.
    while (StartsWith(c.domain, ".")) c.domain.erase(0, 1);
    c.hostOnly = fields[1] != "TRUE";
    c.path = fields[2].empty() ? Text("/") : fields[2];
    c.secure = fields[3] == "TRUE";
    c.expires = std::atoll(fields[4].c_str());
    c.name = fields[5];
    c.value = fields[6];
    return !c.domain.empty();
}

// Characters that would break a cookie-file line.
bool FitsInLine(const Cookie& c)
{
    for (const Text* part : {&c.domain, &c.path, &c.name, &c.value}) {
        if (part->find_first_of("\t\r\n") != Text::npos) return false;
    }
    // A line that begins with "#" (other than "#HttpOnly_") is a comment:
    // a host-only domain written first on the line may not begin so.
    return !c.domain.empty() && !(c.domain[0] == '#' && c.hostOnly && !c.httpOnly);
}

namespace {

// The folder of the address's path, the path a cookie gets by default.
Text DefaultPath(const Text& path)
{
    if (path.empty() || path[0] != '/') return "/";
    size_t last = path.rfind('/');
    return last == 0 ? Text("/") : path.substr(0, last);
}

}  // namespace

bool ParseCookieLine(const Text& line, const AddressParts& address, long long now, CookieLine& out)
{
    out = CookieLine();
    std::vector<Text> parts;
    size_t start = 0;
    for (;;) {
        size_t semicolon = line.find(';', start);
        parts.push_back(line.substr(start, semicolon == Text::npos ? Text::npos : semicolon - start));
        if (semicolon == Text::npos) break;
        start = semicolon + 1;
    }
    Text pair(TrimBlanks(parts[0]));
    size_t equals = pair.find('=');
    Cookie& c = out.cookie;
    if (equals == Text::npos) {
        c.value = pair;  // a cookie without "=" has no name, only a value
    } else {
        c.name = Text(TrimBlanks(std::string_view(pair).substr(0, equals)));
        c.value = Text(TrimBlanks(std::string_view(pair).substr(equals + 1)));
    }
    if (c.name.empty() && c.value.empty()) return false;

    bool hasMaxAge = false;
    c.path = DefaultPath(address.path);
    for (size_t i = 1; i < parts.size(); ++i) {
        Text attribute(TrimBlanks(parts[i]));
        size_t eq = attribute.find('=');
        Text key = LowerAscii(TrimBlanks(std::string_view(attribute).substr(0, eq)));
        Text value = eq == Text::npos ? Text() : Text(TrimBlanks(std::string_view(attribute).substr(eq + 1)));
        if (key == "expires" && !hasMaxAge) {
            time_t when = curl_getdate(value.c_str(), nullptr);
            if (when != -1) {
                c.expires = static_cast<long long>(when);
                out.expired = c.expires <= now;
                if (c.expires <= 0) c.expires = 1;
            }
        } else if (key == "max-age" && !value.empty()) {
            hasMaxAge = true;
            long long seconds = std::atoll(value.c_str());
            out.expired = seconds <= 0;
            // A lifetime beyond the clock's range lasts as long as it can.
            c.expires = out.expired ? 1 : seconds > LLONG_MAX - now ? LLONG_MAX : now + seconds;
        } else if (key == "domain" && !value.empty()) {
            Text domain = LowerAscii(value);
            while (StartsWith(domain, ".")) domain.erase(0, 1);
            if (domain.empty()) continue;
            c.domain = domain;
            out.hasDomain = true;
        } else if (key == "path" && StartsWith(value, "/")) {
            c.path = value;
        } else if (key == "secure") {
            c.secure = true;
        } else if (key == "httponly") {
            c.httpOnly = true;
        }
    }
    if (out.hasDomain) {
        if (address.host != c.domain && !EndsWith(address.host, "." + c.domain)) return false;
        c.hostOnly = false;
    } else {
        c.domain = address.host;
        c.hostOnly = true;
    }
    return !c.domain.empty();
}

}  // namespace platform::cookie_lines
