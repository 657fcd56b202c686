#pragma once
// Percent-encoding and the reading of queries and form bodies.
#include <map>
#include <string>

namespace market {

// Every byte except A-Z, a-z, 0-9, "-", "_", "." and "~" as %XX (upper case).
std::string PercentEncoded(const std::string& bytes);
// %XX sequences to bytes (a broken sequence stays as it is); with
// `plusIsSpace`, "+" becomes a space.
std::string PercentDecoded(const std::string& text, bool plusIsSpace = true);
// name=value pairs joined by "&", decoded; the first value of a name wins.
std::map<std::string, std::string> ParseForm(const std::string& text);
std::string ValueOf(const std::map<std::string, std::string>& form, const std::string& name);
// The parts of a request target before and after its "?".
std::string PathOfTarget(const std::string& target);
std::string QueryOfTarget(const std::string& target);

}  // namespace market
