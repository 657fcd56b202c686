#pragma once
// The log line of a request is written while its reply goes out: after all
// of the reply but its last byte, so that a client holding the whole reply
// always finds the line in the log (a reply without body is logged as it is
// handed to the server).
#include <chrono>
#include <string>

#include <httplib.h>

#include "request_log.h"

namespace market {

// What the log keeps of a request; "finished" is filled in by SendLogged.
LoggedRequest LogEntryOf(const httplib::Request& req, std::chrono::system_clock::time_point arrived,
                         int status, const std::string& role, const std::string& fault);
// Sends `res` so that `entry` is appended to `log` just before the reply's
// last byte.
void SendLogged(httplib::Response& res, LoggedRequest entry, RequestLog& log);
// Sends `res` cut short, as a server failing in the middle of a reply does:
// the headers announce the whole body's length, only its first `keptBytes`
// bytes follow, and then the connection is dropped. `entry` is appended to
// `log` before the drop.
void SendCutShort(httplib::Response& res, size_t keptBytes, LoggedRequest entry, RequestLog& log);

}  // namespace market
