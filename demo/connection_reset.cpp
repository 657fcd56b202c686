#include "connection_reset.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace market {
namespace {

int PortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

bool IsConnection(int fd, int localPort, int remotePort)
{
    sockaddr_storage local{}, peer{};
    socklen_t localLength = sizeof local, peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return false;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return false;
    return PortOf(peer) == remotePort && (localPort <= 0 || PortOf(local) == localPort);
}

}  // namespace

bool ResetConnection(int localPort, int remotePort)
{
    if (remotePort <= 0) return false;
    DIR* directory = opendir("/proc/self/fd");
    if (directory == nullptr) return false;
    int found = -1;
    while (dirent* entry = readdir(directory)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(directory)) continue;
        if (IsConnection(static_cast<int>(fd), localPort, remotePort)) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(directory);
    if (found < 0) return false;
    linger immediately{1, 0};
    setsockopt(found, SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0) return false;
    // dup2 closes the socket (sending the reset) and leaves the descriptor
    // number valid until the server closes it itself.
    bool replaced = dup2(nothing, found) == found;
    close(nothing);
    return replaced;
}

}  // namespace market
