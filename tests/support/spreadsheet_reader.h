#pragma once
// Reads an exported spreadsheet back with a reader of its own: a Python
// script, run by the system's python3 (openpyxl for .xlsx, the csv module
// for .csv), prints what a spreadsheet program finds in the file, so that
// the tests compare that text rather than the bytes the program wrote.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ, as _GNU_SOURCE has it

#include <cerrno>
#include <string>

namespace test_support {

inline constexpr const char* kSystemPython = "/usr/bin/python3";

struct PythonRun {
    bool exited = false;  // false: it could not start, or a signal ended it
    int exitCode = -1;
    std::string output;  // standard output and standard error, as printed
};

// Everything that comes out of `fd` until its other end closes.
inline std::string ReadToEnd(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Runs the Python program `script` with `argument` as sys.argv[1], and
// waits for it.
inline PythonRun RunSystemPython(const std::string& script, const std::string& argument)
{
    PythonRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const char* arguments[] = {kSystemPython, "-c", script.c_str(), argument.c_str(), nullptr};
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, kSystemPython, &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned == 0) run.output = ReadToEnd(pipeEnds[0]);
    ::close(pipeEnds[0]);
    if (spawned != 0) return run;
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    run.exited = waited == child && WIFEXITED(status);
    if (run.exited) run.exitCode = WEXITSTATUS(status);
    return run;
}

// Whether the system's Python has openpyxl, the workbook reader
// (scripts/install-deps installs it).
inline bool WorkbookReaderIsInstalled()
{
    const PythonRun run = RunSystemPython("import openpyxl", "");
    return run.exited && run.exitCode == 0;
}

// What the reader `script` prints for the spreadsheet file `path`, its
// complaints included.
inline std::string ReadBackWithPython(const char* script, const std::string& path)
{
    return RunSystemPython(script, path).output;
}

}  // namespace test_support
