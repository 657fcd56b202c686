#include "bench/week_of_refreshes/process_figures.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace week_bench {
namespace {

int EntriesOf(const char* directory)
{
    std::error_code error;
    int count = 0;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
}

// The number in `attribute`="N" of the first element after `from` that
// starts with `element`; 0 when there is none.
long long NumberAfter(const std::string& text, size_t from, const std::string& element,
                      const std::string& attribute)
{
    const size_t at = text.find(element, from);
    if (at == std::string::npos) return 0;
    const size_t value = text.find(attribute + "=\"", at);
    return value == std::string::npos ? 0 : std::atoll(text.c_str() + value + attribute.size() + 2);
}

// Bytes the allocator has handed out and not yet been given back, over
// all its arenas (mallinfo2 tells of the main arena only): the arenas'
// memory less their free chunks, plus the blocks mapped on their own.
long HeapInUseKb()
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string text(buffer, size);
    std::free(buffer);
    // The totals over every arena follow the last arena's own figures.
    const size_t last = text.rfind("</heap>");
    const size_t from = last == std::string::npos ? 0 : last;
    const long long fast = NumberAfter(text, from, "<total type=\"fast\"", "size");
    const long long rest = NumberAfter(text, from, "<total type=\"rest\"", "size");
    const long long mapped = NumberAfter(text, from, "<total type=\"mmap\"", "size");
    const long long system = NumberAfter(text, from, "<system type=\"current\"", "size");
    return static_cast<long>((system - fast - rest + mapped) / 1024);
}

long long SizeOf(const std::string& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}

}  // namespace

long ProcessStatusField(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

ProcessFigures ReadProcessFigures(const std::string& databasePath)
{
    ProcessFigures figures;
    figures.residentKb = ProcessStatusField("VmRSS");
    figures.heapInUseKb = HeapInUseKb();
    figures.threads = EntriesOf("/proc/self/task");
    // The directory iterator's own descriptor is counted too; it is the
    // same one every time.
    figures.openFiles = EntriesOf("/proc/self/fd");
    figures.databaseBytes =
        SizeOf(databasePath) + SizeOf(databasePath + "-journal") + SizeOf(databasePath + "-wal");
    return figures;
}

}  // namespace week_bench
