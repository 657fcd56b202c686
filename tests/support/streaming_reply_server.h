#pragma once
// A raw reply server on 127.0.0.1 for tests of slow and endless replies: it
// takes one connection at a time, reads the request head and hands the
// socket to the test's writer, which sends whatever bytes it likes (status
// line and headers included) and returns; the connection is then closed.
// Writers stop when the peer has gone (SendBytes fails) or the server stops.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "loopback_http_server.h"

namespace test_support {

class StreamingReplyServer {
public:
    using Writer = std::function<void(int fd, const std::atomic<bool>& stopping)>;

    explicit StreamingReplyServer(Writer writer) : writer_(std::move(writer))
    {
        const loopback::Listener listening = loopback::Listen(8);
        listener_ = listening.fd;
        port_ = listening.port;
        if (port_ == 0) return;
        thread_ = std::thread([this] { Serve(); });
    }

    ~StreamingReplyServer()
    {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

    int Port() const { return port_; }
    // How many requests reached the writer.
    int Served() const { return served_; }

    // Sends all of `bytes`; false once the peer has gone.
    static bool SendBytes(int fd, std::string_view bytes) { return loopback::SendAll(fd, bytes); }

private:
    void Serve()
    {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            if (ReadHead(client)) {
                ++served_;
                writer_(client, stopping_);
            }
            ::close(client);
        }
    }

    bool ReadHead(int fd)
    {
        std::string data;
        return loopback::ReadUntil(fd, data, stopping_,
                                   [&] { return data.find("\r\n\r\n") != std::string::npos; });
    }

    Writer writer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};

}  // namespace test_support
