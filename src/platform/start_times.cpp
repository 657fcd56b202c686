#include "platform/start_times.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

bool StartTimesWanted()
{
    static const bool wanted = [] {
        const char* value = std::getenv("DORVAN_START_TIMES");
        return value != nullptr && value[0] != '\0';
    }();
    return wanted;
}

void MarkStartStage(const char* stage)
{
    if (!StartTimesWanted()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "dorvan start %s %lld.%06ld\n", stage, static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
}

}  // namespace platform
