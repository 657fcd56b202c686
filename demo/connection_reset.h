#pragma once
// Resets a client's connection the hard way (TCP RST, no reply byte), for
// the "connection reset" fault.
#include <string>

namespace market {

// Finds the server's socket of the connection between the local port and
// the client's port, and resets it: it is closed with a zero linger time and
// its descriptor number is taken over by /dev/null, so that the HTTP server
// writes its reply into nothing and closes that instead. False when no such
// socket was found.
bool ResetConnection(int localPort, int remotePort);

}  // namespace market
