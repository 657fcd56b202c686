#include "tests/soak/request_figures.h"

namespace soak {
namespace {

// The value of a text field of a log line (the log writes role and fault
// names without escapes).
std::string FieldOf(const std::string& line, const std::string& name)
{
    const std::string key = "\"" + name + "\":\"";
    const auto start = line.find(key);
    if (start == std::string::npos) return std::string();
    const auto from = start + key.size();
    const auto end = line.find('"', from);
    return end == std::string::npos ? std::string() : line.substr(from, end - from);
}

}  // namespace

RequestFigures FiguresOf(const market::RequestLog& log, std::size_t from, std::size_t to)
{
    RequestFigures figures;
    for (const auto& line : log.Lines(from)) {
        if (from++ >= to) break;
        ++figures.requests;
        ++figures.requestsByRole[FieldOf(line, "role")];
        const std::string fault = FieldOf(line, "fault");
        if (fault.empty()) continue;
        ++figures.faults;
        ++figures.faultsByKind[fault];
    }
    return figures;
}

}  // namespace soak
