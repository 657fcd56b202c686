/*
 * Picks the logistics detail requests of one order out of the marketplace's request log and turns
 * each into a short line with its time, status and any fault.
 */
#include "tests/soak/order_history.h"

namespace soak {
namespace {

// Reads a field from a flat log line: a quoted value runs to the next quote, any other to the next
// comma or brace, so {"status":200,"x":1} gives "200"; a missing field gives empty text.
std::string FieldOf(const std::string& line, const std::string& name)
{
    const std::string key = "\"" + name + "\":";
    const auto start = line.find(key);
    if (start == std::string::npos) return std::string();
    auto from = start + key.size();
    if (from < line.size() && line[from] == '"') {
        const auto end = line.find('"', ++from);
        return end == std::string::npos ? std::string() : line.substr(from, end - from);
    }
    const auto end = line.find_first_of(",}", from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

std::vector<std::string> DetailRequestsOf(const market::RequestLog& log, const platform::Text& orderId)
{
    std::vector<std::string> requests;
    for (const auto& line : log.Lines()) {
        if (FieldOf(line, "role") != "wuliu" ||
            FieldOf(line, "query").find("trade_id=" + orderId) == std::string::npos)
            continue;
        const std::string fault = FieldOf(line, "fault");
        requests.push_back(FieldOf(line, "time") + " status " + FieldOf(line, "status") +
                           (fault.empty() ? std::string() : " fault " + fault));
    }
    return requests;
}

}  // namespace soak
