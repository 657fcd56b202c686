// Calls between running copies of the program over Unix stream sockets: the
// listening copy accepts on a thread of its own and answers every call of
// its own user with one byte; connecting is the call.
#include "platform/instance_call.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/messages.h"
#include "platform/program_dir.h"

namespace platform {

namespace {

constexpr char kAnswer = '1';
// Connections waiting to be accepted; a caller finding the queue full gives
// up at once.
constexpr int kBacklog = 8;

// A file descriptor closed with its holder.
class OwnedFd {
public:
    explicit OwnedFd(int fd = -1) : fd_(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The address of a socket file. A path too long for an address (a deep
// home folder) is reached through the folder opened on its own, as
// /proc/self/fd/<folder>/<name>; the folder stays open while the address
// lives.
class SocketAddress {
public:
    bool Set(const FilePath& path)
    {
        address_ = {};
        address_.sun_family = AF_UNIX;
        FilePath reachable = path;
        if (reachable.size() >= sizeof address_.sun_path) {
            const size_t separator = path.find_last_of('/');
            if (separator == FilePath::npos) return false;
            folder_.Reset(::open(separator == 0 ? "/" : path.substr(0, separator).c_str(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (folder_.Get() < 0) return false;
            reachable = "/proc/self/fd/" + std::to_string(folder_.Get()) + path.substr(separator);
            if (reachable.size() >= sizeof address_.sun_path) return false;
        }
        reachable.copy(address_.sun_path, reachable.size());
        length_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + reachable.size() + 1);
        return true;
    }
    const sockaddr* Address() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Length() const { return length_; }

private:
    sockaddr_un address_{};
    socklen_t length_ = 0;
    OwnedFd folder_;
};

struct Listener {
    FilePath path;
    // The socket file this listener made, to remove it only while it is
    // still that file.
    dev_t device = 0;
    ino_t inode = 0;
    OwnedFd socket;
    OwnedFd wakeRead;
    OwnedFd wakeWrite;
    std::function<void()> onCall;
    std::thread thread;
};

struct Listeners {
    std::mutex mutex;
    std::list<std::unique_ptr<Listener>> running;
};

Listeners& AllListeners()
{
    static Listeners* listeners = new Listeners;  // never destroyed: threads may outlive main
    return *listeners;
}

bool IsOfThisUser(int connection)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
    return length == sizeof peer && peer.uid == ::geteuid();
}

void Answer(Listener& listener)
{
    OwnedFd connection(::accept4(listener.socket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (connection.Get() < 0) return;
    if (!IsOfThisUser(connection.Get())) return;
    try {
        PostToUiThread(listener.onCall);
    } catch (...) {
        // The call's handler could not be posted (no memory): this copy's
        // window does not come forward this time. The caller is still
        // answered below, so that it ends as it should rather than wait;
        // the listening thread has nobody else to tell.
    }
    ::send(connection.Get(), &kAnswer, 1, MSG_NOSIGNAL);
}

// The listening thread: answers calls until woken through its pipe.
void Listen(Listener* listener)
{
    for (;;) {
        pollfd watched[2] = {{listener->socket.Get(), POLLIN, 0}, {listener->wakeRead.Get(), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if ((watched[0].revents & POLLIN) != 0) {
            Answer(*listener);
        } else if (watched[0].revents != 0) {
            return;
        }
    }
}

void Stop(Listener& listener)
{
    // One byte ever goes into the pipe, so the write cannot find it full.
    const char wake = 0;
    [[maybe_unused]] const ssize_t written = ::write(listener.wakeWrite.Get(), &wake, 1);
    if (listener.thread.joinable()) listener.thread.join();
    struct stat status {};
    if (::lstat(listener.path.c_str(), &status) == 0 && status.st_dev == listener.device &&
        status.st_ino == listener.inode) {
        ::unlink(listener.path.c_str());
    }
}

// Stops this process's listeners on `path` (every one when empty).
void StopListenersOn(const FilePath& path)
{
    std::list<std::unique_ptr<Listener>> stopped;
    {
        Listeners& listeners = AllListeners();
        std::lock_guard<std::mutex> guard(listeners.mutex);
        for (auto it = listeners.running.begin(); it != listeners.running.end();) {
            auto next = std::next(it);
            if (path.empty() || (*it)->path == path) stopped.splice(stopped.end(), listeners.running, it);
            it = next;
        }
    }
    for (const std::unique_ptr<Listener>& listener : stopped) Stop(*listener);
}

std::unique_ptr<Listener> OpenListener(const FilePath& path, std::function<void()> onCall)
{
    auto listener = std::make_unique<Listener>();
    listener->path = path;
    listener->onCall = std::move(onCall);
    SocketAddress address;
    if (!address.Set(path)) return nullptr;
    listener->socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener->socket.Get() < 0) return nullptr;
    // A socket file left by a copy that ended without removing it.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return nullptr;
    if (::bind(listener->socket.Get(), address.Address(), address.Length()) != 0) return nullptr;
    ::chmod(path.c_str(), 0600);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return nullptr;
    listener->device = status.st_dev;
    listener->inode = status.st_ino;
    int wake[2];
    if (::listen(listener->socket.Get(), kBacklog) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        ::unlink(path.c_str());
        return nullptr;
    }
    listener->wakeRead.Reset(wake[0]);
    listener->wakeWrite.Reset(wake[1]);
    return listener;
}

}  // namespace

FilePath CallSocketPath(const Text& seller)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : seller) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "call-%016" PRIx64, hash);
    return JoinPath(LockDirectory(), name);
}

bool ListenForCallsOf(const Text& seller, std::function<void()> onCall)
{
    try {
        const FilePath path = CallSocketPath(seller);
        StopListenersOn(path);
        std::unique_ptr<Listener> listener = OpenListener(path, std::move(onCall));
        if (listener == nullptr) return false;
        Listener* running = listener.get();
        Listeners& listeners = AllListeners();
        std::lock_guard<std::mutex> guard(listeners.mutex);
        try {
            running->thread = std::thread(Listen, running);
        } catch (...) {
            ::unlink(path.c_str());
            return false;
        }
        listeners.running.push_back(std::move(listener));
        return true;
    } catch (...) {
        return false;
    }
}

bool CallCopyOf(const Text& seller)
{
    try {
        SocketAddress address;
        if (!address.Set(CallSocketPath(seller))) return false;
        OwnedFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (connection.Get() < 0) return false;
        // Fails at once when nobody listens (no file, or a stale one) and
        // when the listener's queue is full.
        if (::connect(connection.Get(), address.Address(), address.Length()) != 0) return false;

        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kCallAnswerWaitMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd watched{connection.Get(), POLLIN, 0};
            const int ready = ::poll(&watched, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            char answer = 0;
            const ssize_t got = ::recv(connection.Get(), &answer, 1, 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return got == 1 && answer == kAnswer;
        }
    } catch (...) {
        return false;
    }
}

void StopListeningForCalls()
{
    try {
        StopListenersOn(FilePath());
    } catch (...) {
        // Only the tests stop listening: a listener that could not be
        // stopped (no memory, a thread that cannot be told) keeps its socket
        // until the process ends, and a later listening replaces the file.
    }
}

}  // namespace platform
