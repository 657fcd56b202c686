#include "bench/week_of_refreshes/process_figures.h"

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace week_bench {
namespace {

long StatusFieldKb(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

int EntriesOf(const char* directory)
{
    std::error_code error;
    int count = 0;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
}

long long SizeOf(const std::string& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

}  // namespace

ProcessFigures ReadProcessFigures(const std::string& databasePath)
{
    ProcessFigures figures;
    figures.residentKb = StatusFieldKb("VmRSS");
    figures.heapInUseKb = static_cast<long>(mallinfo2().uordblks / 1024);
    figures.threads = EntriesOf("/proc/self/task");
    // The directory iterator's own descriptor is counted too; it is the
    // same one every time.
    figures.openFiles = EntriesOf("/proc/self/fd");
    figures.databaseBytes =
        SizeOf(databasePath) + SizeOf(databasePath + "-journal") + SizeOf(databasePath + "-wal");
    return figures;
}

}  // namespace week_bench
