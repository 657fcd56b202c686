#include "request_log.h"

#include <ctime>
#include <map>

#include "json_text.h"

namespace market {

std::string LocalTimeWithMilliseconds(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(time);
    auto milliseconds = duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    if (milliseconds < 0) milliseconds += 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds));
    return text;
}

std::string LogLineOf(const LoggedRequest& request)
{
    std::map<std::string, std::string> headers;
    for (const auto& [name, value] : request.headers) {
        auto& joined = headers[name];
        joined = joined.empty() ? value : joined + ", " + value;
    }
    std::string line = "{\"time\":" + JsonQuotedBytes(LocalTimeWithMilliseconds(request.arrived)) +
                       ",\"finished\":" + JsonQuotedBytes(LocalTimeWithMilliseconds(request.finished)) +
                       ",\"method\":" + JsonQuotedBytes(request.method) +
                       ",\"host\":" + JsonQuotedBytes(request.host) +
                       ",\"path\":" + JsonQuotedBytes(request.path) +
                       ",\"query\":" + JsonQuotedBytes(request.query) + ",\"headers\":{";
    bool first = true;
    for (const auto& [name, value] : headers) {
        if (!first) line += ",";
        first = false;
        line += JsonQuotedBytes(name) + ":" + JsonQuotedBytes(value);
    }
    line += "},\"body\":" + JsonQuotedBytes(request.body) + ",\"status\":" + std::to_string(request.status) +
            ",\"role\":" + JsonQuotedBytes(request.role) + ",\"fault\":" + JsonQuotedBytes(request.fault) +
            "}";
    return line;
}

RequestLog::RequestLog(const std::string& path)
{
    if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

RequestLog::~RequestLog()
{
    if (file_ != nullptr) std::fclose(file_);
}

void RequestLog::Append(const LoggedRequest& request)
{
    std::string line = LogLineOf(request);
    std::lock_guard<std::mutex> guard(mutex_);
    if (file_ != nullptr) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    lines_.push_back(std::move(line));
    if (lines_.size() > kKeptLines) {
        std::size_t drop = lines_.size() / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
}

std::vector<std::string> RequestLog::Lines(std::size_t from) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    std::size_t start = from < dropped_ ? 0 : from - dropped_;
    if (start >= lines_.size()) return {};
    return std::vector<std::string>(lines_.begin() + static_cast<std::ptrdiff_t>(start), lines_.end());
}

std::size_t RequestLog::Count() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return dropped_ + lines_.size();
}

}  // namespace market
