#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: every connection gets a
// thread, every request is recorded with its raw bytes (request line, header
// lines in the order sent, body), answered by the test's handler and the
// connection closed. Host names like "a.market.localhost" reach it with its
// port, as libcurl and Chromium resolve *.localhost to the loopback address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct HttpRequestRecord {
    std::string raw;  // everything received, byte for byte
    std::string method;
    std::string target;                    // path and query as sent
    std::vector<std::string> headerLines;  // in the order sent
    std::string body;

    // The value of the first header of that name (any letter case), or "".
    std::string Header(const std::string& name) const
    {
        for (const std::string& line : headerLines) {
            size_t colon = line.find(':');
            if (colon == std::string::npos || colon != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < colon && same; ++i) same = std::tolower(line[i]) == std::tolower(name[i]);
            if (!same) continue;
            size_t start = line.find_first_not_of(' ', colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
        return std::string();
    }
    int CountHeaders(const std::string& name) const
    {
        int count = 0;
        for (const std::string& line : headerLines) {
            if (line.size() > name.size() && line[name.size()] == ':' &&
                strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
                ++count;
            }
        }
        return count;
    }
};

// The socket work of the loopback servers (this one and
// streaming_reply_server.h).
namespace loopback {

// A socket listening on 127.0.0.1, on a port the system picked; port 0 when
// it could not listen (the socket is still to be closed).
struct Listener {
    int fd = -1;
    int port = 0;
};

inline Listener Listen(int backlog)
{
    Listener listener;
    listener.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.fd, backlog) != 0) {
        return listener;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &length);
    listener.port = ntohs(address.sin_port);
    return listener;
}

// Reads into `data` until `done` says it is complete; false when the peer
// closes or `stopping` is set first.
template <typename Done>
bool ReadUntil(int fd, std::string& data, const std::atomic<bool>& stopping, Done done)
{
    char buffer[16384];
    while (!done()) {
        if (stopping) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// Sends all of `bytes`; false once the peer has gone.
inline bool SendAll(int fd, std::string_view bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace loopback

struct ServedReply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    size_t pieceSize = 0;       // > 0: the body goes out in pieces of this size
    bool resetInstead = false;  // close the connection with a reset, no reply
};

class LoopbackHttpServer {
public:
    using Handler = std::function<ServedReply(const HttpRequestRecord&)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler))
    {
        const loopback::Listener listening = loopback::Listen(64);
        listener_ = listening.fd;
        port_ = listening.port;
        if (port_ == 0) return;
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer()
    {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> connections;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            connections.swap(connections_);
        }
        for (std::thread& t : connections) t.join();
    }

    int Port() const { return port_; }

    // "http://" + host + ":" + port.
    std::string Base(const std::string& host = "127.0.0.1") const
    {
        return "http://" + host + ":" + std::to_string(port_);
    }

    // This server named as the program's marketplace (for ScopedMarketplace):
    // every role's host a label of "market.localhost", on this port.
    std::string MarketplaceAddress() const { return Base("market.localhost"); }

    std::vector<HttpRequestRecord> Requests() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return requests_;
    }

    // The requests whose target begins with `prefix`.
    std::vector<HttpRequestRecord> RequestsTo(const std::string& prefix) const
    {
        std::vector<HttpRequestRecord> found;
        for (HttpRequestRecord& r : Requests()) {
            if (r.target.compare(0, prefix.size(), prefix) == 0) found.push_back(std::move(r));
        }
        return found;
    }

    // Bytes that arrived on connections without a complete request line.
    std::vector<std::string> Fragments() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return fragments_;
    }

private:
    void AcceptLoop()
    {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard<std::mutex> guard(mutex_);
            connections_.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int fd)
    {
        std::string data;
        size_t headerEnd = std::string::npos;
        // Bytes that cannot begin a request line (a TLS handshake, for one)
        // end the connection at once.
        bool notHttp = false;
        bool gotHead = loopback::ReadUntil(fd, data, stopping_, [&] {
            notHttp = !data.empty() && (data[0] < 'A' || data[0] > 'Z');
            headerEnd = data.find("\r\n\r\n");
            return notHttp || headerEnd != std::string::npos;
        });
        if (!gotHead || notHttp) {
            if (!data.empty()) {
                std::lock_guard<std::mutex> guard(mutex_);
                fragments_.push_back(data);
            }
            ::close(fd);
            return;
        }
        HttpRequestRecord request;
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        size_t space1 = requestLine.find(' ');
        size_t space2 = requestLine.rfind(' ');
        request.method = requestLine.substr(0, space1);
        if (space1 != std::string::npos && space2 > space1) {
            request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        }
        size_t start = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (start < head.size()) {
            size_t end = head.find("\r\n", start);
            if (end == std::string::npos) end = head.size();
            request.headerLines.push_back(head.substr(start, end - start));
            start = end + 2;
        }
        size_t contentLength = 0;
        std::string lengthText = request.Header("Content-Length");
        if (!lengthText.empty()) contentLength = std::stoul(lengthText);
        const size_t bodyStart = headerEnd + 4;
        loopback::ReadUntil(fd, data, stopping_, [&] { return data.size() >= bodyStart + contentLength; });
        request.body = data.substr(bodyStart, contentLength);
        request.raw = data;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            requests_.push_back(request);
        }
        ServedReply reply = handler_(request);
        if (reply.resetInstead) {
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(fd);
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
        for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (reply.pieceSize == 0 || request.method == "HEAD") {
            loopback::SendAll(fd, out + reply.body);
        } else {
            loopback::SendAll(fd, out);
            for (size_t at = 0; at < reply.body.size(); at += reply.pieceSize) {
                loopback::SendAll(fd, std::string_view(reply.body).substr(at, reply.pieceSize));
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        ::shutdown(fd, SHUT_WR);
        // Let the peer read everything before the socket goes.
        std::string rest;
        loopback::ReadUntil(fd, rest, stopping_, [] { return false; });
        ::close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<HttpRequestRecord> requests_;
    std::vector<std::string> fragments_;
};

}  // namespace test_support
