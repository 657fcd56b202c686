/*
 * Runs the processes the end-to-end tests need and reads what they leave behind in files.
 * ChildProcess forks and execs a program in its own process group, sends its output to a log file
 * and tracks its end through waitpid. DemoMarket and ProgramCopy each own a ChildProcess and use
 * WaitUntil to poll files: the market's log for its listening port, and the program's state dump.
 * A program copy gets its home folder, state dump, cookie file and market address through
 * environment variables, and receives commands through a file next to its dump. The free functions
 * read the dump's history.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/http_client.h"

// The process's own environment, read before the fork to build the child's environment.
extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// Polls every 100 ms. The condition is checked before the deadline is, so it runs at least once
// even with a zero timeout.
bool WaitUntil(const std::function<bool()>& condition, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (true) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(100ms);
    }
}

TempFolder::TempFolder()
{
    // The process id plus a counter shared by all TempFolders in the process gives each folder its
    // own name, such as dorvan-e2e-4242-3 for the third. Anything left under that name is removed
    // first.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("dorvan-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder()
{
    // Errors while removing are ignored, so the destructor does not throw.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

QJsonObject ParseObject(const std::string& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    // Text that is not a JSON object (empty, half-written, or an array) gives an empty object,
    // which WaitForState treats as no state yet.
    return document.isObject() ? document.object() : QJsonObject();
}

}  // namespace

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const fs::path& logFile)
{
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    std::vector<std::string> argumentTexts{program};
    // argv[0] is the program path, which execve also uses as the file to run, with no PATH search.
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers point into argumentTexts, which must stay alive until the exec.
    for (std::string& text : argumentTexts) argv.push_back(text.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        // Entries without '=' are dropped. The given environment then overrides the inherited one:
        // {"DISPLAY", ""} replaces the display with an empty value rather than removing it.
        if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : environment) merged[name] = value;
    std::vector<std::string> environmentTexts;
    for (const auto& [name, value] : merged) environmentTexts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : environmentTexts) envp.push_back(text.data());
    envp.push_back(nullptr);

    // O_CLOEXEC keeps this descriptor from reaching the program; the dup2 copies on 1 and 2 don't
    // carry the flag.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) return false;
    // Read before the fork so the child can tell whether its parent ended before prctl took
    // effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The child gets its own process group, which Stop signals as -pid. It is set in the child
        // and again in the parent, so the group exists whichever of them runs first.
        setpgid(0, 0);
        // The child is killed when this test process dies. The getppid check covers a parent that
        // ended before this call.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Exit status 127 marks a failed exec.
        _exit(127);
    }
    ::close(log);
    // The log descriptor is closed before this check, so a failed fork does not leak it.
    if (pid < 0) return false;
    setpgid(pid, pid);
    pid_ = pid;
    ended_ = false;
    return true;
}

// Records a waitpid status. A child killed by a signal gets signalled_, its signal, and exit code
// -1; a normal exit gets its code and endSignal_ 0.
void ChildProcess::Reap(int status)
{
    ended_ = true;
    signalled_ = WIFSIGNALED(status);
    endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildProcess::Running()
{
    // Once the child is reaped, waitpid is not called again for that pid.
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) Reap(status);
    return !ended_;
}

std::optional<int> ChildProcess::WaitForExit(Clock::duration timeout)
{
    WaitUntil([this] { return !Running(); }, timeout);
    // Gives nothing both when the child is still running at the deadline and when a signal ended
    // it, so a crash never shows up as an exit code.
    if (!ended_ || signalled_) return std::nullopt;
    return exitCode_;
}

void ChildProcess::Stop()
{
    if (pid_ <= 0) return;
    if (Running()) {
        // SIGTERM goes to the whole group first; SIGKILL follows if the child is still running
        // after 10 s.
        kill(-pid_, SIGTERM);
        if (!WaitUntil([this] { return !Running(); }, 10s)) {
            kill(-pid_, SIGKILL);
            int status = 0;
            if (waitpid(pid_, &status, 0) == pid_) Reap(status);
        }
    }
    // Helpers the program started (the browser engine's processes) go too.
    kill(-pid_, SIGKILL);
    // A pid_ of -1 makes later Stop and Running calls do nothing.
    pid_ = -1;
}

bool DemoMarket::Start(const std::vector<std::string>& options, const TempFolder& folder,
                       const std::string& name)
{
    const fs::path log = folder / (name + ".log");
    // With --port 0 the market picks its own port, and the port it uses is read back from its log.
    std::vector<std::string> arguments{"--port", "0", "--log", (folder / (name + "-requests.log")).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (!process_.Start(DORVAN_MARKET_BINARY, arguments, {}, log)) return false;
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    return WaitUntil(
        [&] {
            std::smatch match;
            const std::string output = ReadFile(log);
            if (!std::regex_search(output, match, listening)) return false;
            port_ = std::stoi(match[1]);
            return true;
        },
        kStartTimeout);
}

std::string DemoMarket::Control(const std::string& command) const
{
    // Commands go to the market's /__control/ path on its port; only the response body is kept.
    return test_support::Get("http://127.0.0.1:" + std::to_string(port_) + "/__control/" + command).body;
}

QJsonObject DemoMarket::ControlJson(const std::string& command) const
{
    return ParseObject(Control(command));
}

std::vector<QJsonObject> DemoMarket::Requests() const
{
    std::vector<QJsonObject> requests;
    std::istringstream lines(Control("log"));
    for (std::string line; std::getline(lines, line);) {
        // The log holds one JSON object per line. Blank lines are skipped, and a line that is not
        // an object gives an empty one.
        if (!line.empty()) requests.push_back(ParseObject(line));
    }
    return requests;
}

int DemoMarket::CountRequests(const std::string& label, const std::string& path) const
{
    int count = 0;
    // Requests are matched by host prefix including the dot, so label "shop" matches host
    // "shop.local" but not "shopx.local".
    const QString host = QString::fromStdString(label + ".");
    for (const QJsonObject& request : Requests()) {
        if (request["host"].toString().startsWith(host) &&
            request["path"].toString() == QString::fromStdString(path))
            ++count;
    }
    return count;
}

bool ProgramCopy::Start(const std::string& marketBase, const fs::path& programDir, const TempFolder& folder,
                        const std::string& name)
{
    // The program folder is created first; StartInItsOwnFolder passes an empty DORVAN_PROGRAM_DIR
    // instead.
    fs::create_directories(programDir);
    return Launch(DORVAN_BINARY, marketBase, programDir.string(), folder, name);
}

bool ProgramCopy::StartInItsOwnFolder(const std::string& marketBase, const fs::path& executable,
                                      const TempFolder& folder, const std::string& name)
{
    return Launch(executable, marketBase, "", folder, name);
}

bool ProgramCopy::Launch(const fs::path& executable, const std::string& marketBase,
                         const std::string& programDirSetting, const TempFolder& folder,
                         const std::string& name)
{
    home_ = folder / (name + "-home");
    const fs::path runtime = home_ / "runtime";
    fs::create_directories(runtime);
    // The runtime folder gets owner-only permissions (0700), as is expected of XDG_RUNTIME_DIR.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    dumpFile_ = folder / (name + "-state.json");
    logFile_ = folder / (name + ".log");
    // HOME, the XDG folders, the cookie file and the dump are all placed under `folder` and named
    // after `name`. DORVAN_PROGRAM_DIR is the only setting two copies share, when they are given
    // the same folder.
    const std::map<std::string, std::string> environment = {
        {"DORVAN_MARKETPLACE", marketBase},
        {"DORVAN_PROGRAM_DIR", programDirSetting},
        {"DORVAN_STATE_DUMP", dumpFile_.string()},
        {"DORVAN_COOKIE_FILE", (home_ / "cookies.txt").string()},
        {"HOME", home_.string()},
        {"XDG_CONFIG_HOME", (home_ / ".config").string()},
        {"XDG_DATA_HOME", (home_ / ".local/share").string()},
        {"XDG_CACHE_HOME", (home_ / ".cache").string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu"},
    };
    return process_.Start(executable.string(), {}, environment, logFile_);
}

QJsonObject ProgramCopy::State() const
{
    return ParseObject(ReadFile(dumpFile_));
}

bool ProgramCopy::WaitForState(const std::function<bool(const QJsonObject&)>& condition,
                               Clock::duration timeout, QJsonObject* last) const
{
    QJsonObject state;
    const bool met = WaitUntil(
        [&] {
            state = State();
            // An empty state, whether there is no dump yet or it is being rewritten, never meets
            // the condition.
            return !state.isEmpty() && condition(state);
        },
        timeout);
    // `last` gets the final state read, even after a timeout, for failure messages.
    if (last != nullptr) *last = state;
    return met;
}

void ProgramCopy::Command(const std::string& command) const
{
    const fs::path file = dumpFile_.string() + ".command";
    const fs::path written = dumpFile_.string() + ".command.tmp";
    // The command is written under a temporary name and then renamed, so the command file appears
    // with its whole text at once.
    std::ofstream(written) << command << "\n";
    fs::rename(written, file);
}

std::string ProgramCopy::Log() const
{
    return ReadFile(logFile_);
}

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display.
    return display != nullptr && *display != '\0';
}

std::vector<QJsonObject> History(const QJsonObject& state)
{
    std::vector<QJsonObject> entries;
    for (const QJsonValue& entry : state["history"].toArray()) entries.push_back(entry.toObject());
    return entries;
}

int FindInHistory(const QJsonObject& state, const QJsonObject& wanted, int from)
{
    const std::vector<QJsonObject> entries = History(state);
    // A negative `from` starts at entry 0.
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < entries.size(); ++i) {
        bool all = true;
        for (auto it = wanted.begin(); it != wanted.end() && all; ++it)
            all = entries[i][it.key()] == it.value();
        if (all) return static_cast<int>(i);
    }
    // Returns -1 when no entry from `from` onward matches.
    return -1;
}

}  // namespace e2e
