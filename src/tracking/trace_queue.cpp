#include "tracking/trace_queue.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "common/program_values.h"
#include "platform/messages.h"
#include "platform/threads.h"
#include "tracking/logistics_lookup.h"

struct TraceBatch {
    std::function<void(bool answered)> told;
    int joined = 0;       // lookups that joined
    int running = 0;      // lookups joined and not yet ended
    bool closed = false;  // no lookup joins any more
    bool hasTold = false;
};

namespace {

using Batches = std::vector<std::shared_ptr<TraceBatch>>;

// The waiting lookups in the order they were asked for, each row's batches,
// and whether the worker runs. Made on first use and never freed: the
// worker may still run when the program ends.
struct TraceQueue {
    std::mutex mutex;
    std::deque<platform::RowId> order;
    std::unordered_map<platform::RowId, Batches> waiting;
    std::shared_ptr<TraceBatch> openBatch;
    bool workerRunning = false;
    bool lookupRunning = false;
};

TraceQueue& Queue()
{
    static TraceQueue* queue = new TraceQueue;
    return *queue;
}

// Called under the queue's mutex: the batch's message when it is due, else
// nothing.
std::function<void()> DueMessage(TraceBatch& batch, bool answered)
{
    if (batch.hasTold) return nullptr;
    if (!answered && !(batch.closed && batch.running == 0)) return nullptr;
    batch.hasTold = true;
    // A batch that no lookup joined has nothing unanswered.
    answered = answered || batch.joined == 0;
    return [told = batch.told, answered] {
        try {
            if (told) told(answered);
        } catch (...) {
            // Posted to the event loop, long after the batch's tick: the
            // status bar keeps what it showed until the next tick's report.
        }
    };
}

void Post(std::vector<std::function<void()>>& messages)
{
    for (auto& message : messages)
        if (message) platform::PostToUiThread(std::move(message));
}

// Takes the next waiting row and its batches; false (and the worker marked
// ended) when none.
bool TakeNext(platform::RowId& rowId, Batches& batches)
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
    auto entry = queue.waiting.find(rowId);
    if (entry != queue.waiting.end()) {
        batches = std::move(entry->second);
        queue.waiting.erase(entry);
    }
    queue.lookupRunning = true;
    return true;
}

void TellBatches(Batches& batches, bool answered)
{
    std::vector<std::function<void()>> messages;
    {
        std::lock_guard<std::mutex> hold(Queue().mutex);
        for (auto& batch : batches) {
            --batch->running;
            messages.push_back(DueMessage(*batch, answered));
        }
    }
    Post(messages);
}

void ServeQueue(int)
{
    platform::RowId rowId = platform::kNoRow;
    for (;;) {
        Batches batches;
        if (!TakeNext(rowId, batches)) return;
        bool answered = false;
        try {
            answered = TraceRow(rowId);
        } catch (...) {
            // A lookup that fails leaves its row as it was.
        }
        try {
            TellBatches(batches, answered);
        } catch (...) {
            // The batches' messages could not be made or posted (no
            // memory): their ticks go without the traces' answer, and the
            // next tick reports anew. The worker must go on with the rows
            // still waiting.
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
        auto entry = queue.waiting.find(rowId);
        if (entry == queue.waiting.end()) {
            queue.order.push_back(rowId);
            entry = queue.waiting.emplace(rowId, Batches()).first;
        }
        if (queue.openBatch) {
            Batches& batches = entry->second;
            bool joined = false;
            for (const auto& batch : batches) joined = joined || batch == queue.openBatch;
            if (!joined) {
                batches.push_back(queue.openBatch);
                ++queue.openBatch->running;
                ++queue.openBatch->joined;
            }
        }
        if (queue.workerRunning) return;
        queue.workerRunning = platform::StartThread(ServeQueue, 0);
    } catch (...) {
        // Out of memory: the lookup is not queued; the next tick asks again.
    }
}

void StartTraceThread(int gridRow)
{
    if (高级表格1 == nullptr) return;
    QueueTraceLookup(高级表格1->IdOfRow(gridRow));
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

std::shared_ptr<TraceBatch> OpenTraceBatch(std::function<void(bool answered)> told)
{
    auto batch = std::make_shared<TraceBatch>();
    batch->told = std::move(told);
    TraceQueue& queue = Queue();
    std::lock_guard<std::mutex> hold(queue.mutex);
    queue.openBatch = batch;
    return batch;
}

void CloseTraceBatch(const std::shared_ptr<TraceBatch>& batch)
{
    if (!batch) return;
    std::vector<std::function<void()>> messages;
    {
        TraceQueue& queue = Queue();
        std::lock_guard<std::mutex> hold(queue.mutex);
        if (queue.openBatch == batch) queue.openBatch.reset();
        batch->closed = true;
        messages.push_back(DueMessage(*batch, false));
    }
    Post(messages);
}
