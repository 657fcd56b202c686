// Worker threads as the program starts them: detached, never joined.
#include "platform/threads.h"

#include <thread>

namespace platform {

bool StartThread(void (*routine)(int), int argument)
{
    if (routine == nullptr) return false;
    try {
        std::thread([routine, argument] {
            // An exception leaving a thread would end the process; it ends
            // only the lookup instead.
            try {
                routine(argument);
            } catch (...) {
                // The thread is detached: nobody waits for its result, and
                // the routine's work (a lookup) simply ends here.
            }
        }).detach();
        return true;
    } catch (...) {  // std::system_error when no thread can be created
        return false;
    }
}

}  // namespace platform
