#pragma once
// What the end-to-end tests need to run the real programs: a folder of the
// test's own, child processes (each in a process group of its own, ended
// with its group), the demo marketplace binary with its control interface,
// and copies of the real `dorvan` watched through their state dump.
#include <sys/types.h>

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Deadlines are generous: the tests run on a small, busy machine.
constexpr auto kStartTimeout = 60s;
constexpr auto kSignInTimeout = 120s;
constexpr auto kGridTimeout = 180s;

// Polls `condition` every 100 ms until it holds or `timeout` has passed;
// true when it held.
bool WaitUntil(const std::function<bool()>& condition, Clock::duration timeout);

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` with this process's environment changed by
    // `environment`, standard output and error into `logFile`. The child
    // leads a new process group and is killed when this process dies.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment, const std::filesystem::path& logFile);
    bool Running();
    // The exit code once the child has exited normally within `timeout`.
    std::optional<int> WaitForExit(Clock::duration timeout);
    // True when the child ended by a signal (a crash).
    bool EndedBySignal() const { return ended_ && signalled_; }
    // The signal that ended the child; 0 while it runs or when it exited.
    int EndSignal() const { return ended_ && signalled_ ? endSignal_ : 0; }
    // The exit code of a child that exited normally; -1 otherwise.
    int ExitCode() const { return ended_ && !signalled_ ? exitCode_ : -1; }
    // Ends the child and its group: SIGTERM, then SIGKILL after a grace time.
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    void Reap(int status);

    pid_t pid_ = -1;
    bool ended_ = false;
    bool signalled_ = false;
    int exitCode_ = -1;
    int endSignal_ = 0;
};

// A demo marketplace in a process of its own on 127.0.0.1.
class DemoMarket {
public:
    bool Start(const std::vector<std::string>& options, const TempFolder& folder,
               const std::string& name = "market");
    int Port() const { return port_; }
    // What DORVAN_MARKETPLACE is set to.
    std::string Base() const { return "http://market.localhost:" + std::to_string(port_); }
    // A control command ("state", "orders", "error-page?on=1", …): its reply.
    std::string Control(const std::string& command) const;
    QJsonObject ControlJson(const std::string& command) const;
    // The request log: one object per request, oldest first.
    std::vector<QJsonObject> Requests() const;
    // Requests whose host begins with `label` + "." and whose path is `path`.
    int CountRequests(const std::string& label, const std::string& path) const;
    ChildProcess& Process() { return process_; }

private:
    ChildProcess process_;
    int port_ = -1;
};

// One running copy of the real program. Copies of one test share the
// program directory (Config.ini, the sellers' databases) and have a home,
// cookie file and state dump of their own.
class ProgramCopy {
public:
    bool Start(const std::string& marketBase, const std::filesystem::path& programDir,
               const TempFolder& folder, const std::string& name);
    // Starts `executable`, a copy of the program's executable in a folder
    // of its own, with DORVAN_PROGRAM_DIR empty: the copy keeps its files
    // beside itself, as a copy unpacked into a folder the user can write.
    bool StartInItsOwnFolder(const std::string& marketBase, const std::filesystem::path& executable,
                             const TempFolder& folder, const std::string& name);
    // The copy's home folder; empty before the start.
    const std::filesystem::path& Home() const { return home_; }
    // The state the program wrote last; empty before the first one.
    QJsonObject State() const;
    // Waits until the state satisfies `condition`; `last` gets the last state read.
    bool WaitForState(const std::function<bool(const QJsonObject&)>& condition, Clock::duration timeout,
                      QJsonObject* last = nullptr) const;
    // Leaves a command for the state dump ("close-dialog").
    void Command(const std::string& command) const;
    ChildProcess& Process() { return process_; }
    // The program's own output, for failure messages.
    std::string Log() const;

private:
    bool Launch(const std::filesystem::path& executable, const std::string& marketBase,
                const std::string& programDirSetting, const TempFolder& folder, const std::string& name);

    ChildProcess process_;
    std::filesystem::path home_;
    std::filesystem::path dumpFile_;
    std::filesystem::path logFile_;
};

// True when an X display is there to show the program.
bool HaveDisplay();

// The history entries of a state (see state_dump.h).
std::vector<QJsonObject> History(const QJsonObject& state);
// Index of the first history entry at or after `from` that has every
// key/value of `wanted`, or -1.
int FindInHistory(const QJsonObject& state, const QJsonObject& wanted, int from = 0);

}  // namespace e2e
