#pragma once
// The request log: one JSON line per request that reached the marketplace
// (control requests excepted), written as its reply is finished: before the
// reply's last byte leaves (logged_reply.h), so a client that has its reply
// finds the line. Fields: "time" (arrival) and "finished", local time with
// milliseconds; "method",
// "host", "path", "query" (as sent, undecoded), "headers" (an object; a
// header sent twice has its values joined by ", "; the HTTP server has
// already decoded %XX sequences in header values), "body" (as sent),
// "status", "role" (the host's first label, "avatar" for the picture) and
// "fault" (the fault injected, or empty). Bytes of 0x80 and above are
// written as \u00XX, so every text reads back byte for byte.
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace market {

struct LoggedRequest {
    std::chrono::system_clock::time_point arrived;
    std::chrono::system_clock::time_point finished;
    std::string method;
    std::string host;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int status = 0;
    std::string role;
    std::string fault;
};

std::string LogLineOf(const LoggedRequest& request);
// "2024-05-01 12:00:00.123" in local time.
std::string LocalTimeWithMilliseconds(std::chrono::system_clock::time_point time);

class RequestLog {
public:
    // With an empty path the lines are only kept in memory.
    explicit RequestLog(const std::string& path);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Append(const LoggedRequest& request);
    // The lines from number `from` (0-based, counting every line ever
    // written) on. Memory keeps the latest kKeptLines lines; the file keeps all.
    std::vector<std::string> Lines(std::size_t from = 0) const;
    // Every line ever written.
    std::size_t Count() const;

    static constexpr std::size_t kKeptLines = 200000;

private:
    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::vector<std::string> lines_;
    std::size_t dropped_ = 0;  // lines no longer kept in memory
};

}  // namespace market
