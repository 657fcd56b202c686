#pragma once
// What a long-running process holds, read from /proc/self and the C
// library's allocator (malloc_info): resident memory, heap in use, threads, open files,
// and the size of a database file with its journal.
#include <string>

namespace week_bench {

struct ProcessFigures {
    long residentKb = 0;          // VmRSS
    long heapInUseKb = 0;         // mallinfo2: bytes handed out by malloc
    int threads = 0;              // entries of /proc/self/task
    int openFiles = 0;            // entries of /proc/self/fd
    long long databaseBytes = 0;  // the database file plus its journal (and write-ahead log)
};

// The number of a field of /proc/self/status ("VmRSS" in kB, "Threads");
// -1 when the field is missing.
long ProcessStatusField(const std::string& name);

// Reads the figures now; `databasePath` names the database file.
ProcessFigures ReadProcessFigures(const std::string& databasePath);

}  // namespace week_bench
