#include "tracking/trace_queue.h"

#include <deque>
#include <mutex>
#include <unordered_set>

#include "platform/threads.h"
#include "tracking/logistics_lookup.h"

namespace {

// The waiting lookups in the order they were asked for, the same rows as a
// set for the "already waiting" test, and whether the worker runs. Made on
// first use and never freed: the worker may still run when the program ends.
struct TraceQueue {
    std::mutex mutex;
    std::deque<platform::RowId> order;
    std::unordered_set<platform::RowId> waiting;
    bool workerRunning = false;
    bool lookupRunning = false;
};

TraceQueue& Queue()
{
    static TraceQueue* queue = new TraceQueue;
    return *queue;
}

// Takes the next waiting row; false (and the worker marked ended) when none.
bool TakeNext(platform::RowId& rowId)
{
    TraceQueue& queue = Queue();
    std::lock_guard<std::mutex> hold(queue.mutex);
    queue.lookupRunning = false;
    if (queue.order.empty()) {
        queue.workerRunning = false;
        return false;
    }
    rowId = queue.order.front();
    queue.order.pop_front();
    queue.waiting.erase(rowId);
    queue.lookupRunning = true;
    return true;
}

void ServeQueue(int)
{
    platform::RowId rowId = platform::kNoRow;
    while (TakeNext(rowId)) {
        try {
            TraceRow(rowId);
        } catch (...) {
            // A lookup that fails leaves its row as it was.
        }
    }
}

}  // namespace

void QueueTraceLookup(platform::RowId rowId)
{
    if (rowId == platform::kNoRow) return;
    TraceQueue& queue = Queue();
    try {
        std::lock_guard<std::mutex> hold(queue.mutex);
        if (queue.waiting.count(rowId) == 0) {
            queue.order.push_back(rowId);
            queue.waiting.insert(rowId);
        }
        if (queue.workerRunning) return;
        queue.workerRunning = platform::StartThread(ServeQueue, 0);
    } catch (...) {
        // Out of memory: the lookup is not queued; the next tick asks again.
    }
}

int WaitingTraceLookups()
{
    TraceQueue& queue = Queue();
    std::lock_guard<std::mutex> hold(queue.mutex);
    return static_cast<int>(queue.order.size());
}

bool TraceLookupsIdle()
{
    TraceQueue& queue = Queue();
    std::lock_guard<std::mutex> hold(queue.mutex);
    return queue.order.empty() && !queue.lookupRunning;
}
