#pragma once
// What the marketplace served during the soak, read from its request log:
// requests per endpoint and the faults injected, by kind.
#include <cstdint>
#include <map>
#include <string>

#include "demo/request_log.h"

namespace soak {

struct RequestFigures {
    std::size_t requests = 0;
    std::size_t faults = 0;
    std::map<std::string, std::size_t> requestsByRole;
    std::map<std::string, std::size_t> faultsByKind;
};

// Log lines `from` to `to` (not included; by default to the last line).
RequestFigures FiguresOf(const market::RequestLog& log, std::size_t from = 0, std::size_t to = SIZE_MAX);

}  // namespace soak
