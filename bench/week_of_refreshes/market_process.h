#pragma once
// The demo marketplace as a process of its own: started on a free loopback
// port, driven through its control interface, and shut down at the end.
#include <sys/types.h>

#include <string>
#include <vector>

namespace week_bench {

class MarketProcess {
public:
    // Starts `binary` with `--port 0` and `arguments`, its output written to
    // `outputFile`, and waits for its "listening on 127.0.0.1:PORT" line.
    MarketProcess(const std::string& binary, const std::vector<std::string>& arguments,
                  const std::string& outputFile);
    // Asks the marketplace to shut down and waits for it.
    ~MarketProcess();
    MarketProcess(const MarketProcess&) = delete;
    MarketProcess& operator=(const MarketProcess&) = delete;

    // 0 when the marketplace did not come up.
    int Port() const { return port_; }

    // Runs `command` (with its query) on the control interface; the reply's
    // body, empty on failure. `setCookies` receives the Set-Cookie values.
    std::string Control(const std::string& command, std::vector<std::string>* setCookies = nullptr) const;

    // Opens a session of the demo account and stores its cookies in the
    // program's shared cookie store, as the browser pane leaves them after a
    // sign-in. False when the marketplace gave no cookie.
    bool SignInProgram() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace week_bench
