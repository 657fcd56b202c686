#include "logged_reply.h"

#include <algorithm>
#include <memory>

#include "url_text.h"

namespace market {

LoggedRequest LogEntryOf(const httplib::Request& req, std::chrono::system_clock::time_point arrived,
                         int status, const std::string& role, const std::string& fault)
{
    LoggedRequest entry;
    entry.arrived =
        arrived == std::chrono::system_clock::time_point{} ? std::chrono::system_clock::now() : arrived;
    entry.method = req.method;
    entry.host = req.get_header_value("Host");
    entry.path = PathOfTarget(req.target);
    entry.query = QueryOfTarget(req.target);
    // The server adds the connection's addresses as headers of its own.
    for (const auto& [name, value] : req.headers)
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            entry.headers.emplace_back(name, value);
    entry.body = req.body;
    entry.status = status;
    entry.role = role;
    entry.fault = fault;
    return entry;
}

void SendLogged(httplib::Response& res, LoggedRequest entry, RequestLog& log)
{
    if (res.status == -1) res.status = 200;
    entry.status = res.status;
    if (res.body.size() < 2) {
        entry.finished = std::chrono::system_clock::now();
        log.Append(entry);
        return;
    }
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.set_content_provider(
        body->size(), type,
        [body, entry, &log](size_t offset, size_t length, httplib::DataSink& sink) mutable {
            const size_t end = std::min(body->size(), offset + length);
            if (end < body->size()) return sink.write(body->data() + offset, end - offset);
            if (end - 1 > offset && !sink.write(body->data() + offset, end - 1 - offset)) return false;
            entry.finished = std::chrono::system_clock::now();
            log.Append(entry);
            return sink.write(body->data() + end - 1, 1);
        });
}

void SendCutShort(httplib::Response& res, size_t keptBytes, LoggedRequest entry, RequestLog& log)
{
    if (res.body.empty()) return SendLogged(res, std::move(entry), log);
    if (res.status == -1) res.status = 200;
    entry.status = res.status;
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    const size_t kept = std::min(keptBytes, body->size() - 1);
    std::string type = res.get_header_value("Content-Type");
    res.headers.erase("Content-Type");
    res.set_content_provider(
        body->size(), type,
        [body, kept, entry, &log](size_t offset, size_t length, httplib::DataSink& sink) mutable {
            if (offset < kept) return sink.write(body->data() + offset, std::min(length, kept - offset));
            entry.finished = std::chrono::system_clock::now();
            log.Append(entry);
            return false;  // the server drops the connection here
        });
}

}  // namespace market
