#pragma once
// The queue of trace lookups. Lookups are asked for by row identity and run
// one after another, in the order they were asked for, on one worker thread
// that the queue starts when work arrives and that ends when the queue is
// empty; so the program has at most one lookup thread whatever the number of
// rows. A row whose lookup is still waiting is not queued a second time (a
// row whose lookup has already begun may be queued again).
//
// Whoever judges a refresh tick learns how the tick's lookups went through a
// trace batch: while a batch is open, every lookup queued joins it (also one
// merged into a lookup already waiting), and the batch tells, on the
// user-interface thread and once, either that the first of its lookups was
// answered or, once it is closed, that every one of them ended unanswered
// (a batch closed without any lookup tells "answered" at once).
//
// Threads: any thread may queue; the worker runs TraceRow, which holds
// traceLock for each lookup. Nobody waits for the worker. Batches are opened
// and closed on the user-interface thread.
#include <functional>
#include <memory>

#include "platform/grid_store.h"

struct TraceBatch;

// Starts the trace lookup of the grid row whose index is now `gridRow`: the
// row's identity joins the queue unless it is already waiting there (as
// QueueTraceLookup). Returns at once; nobody waits for the lookup. Called on
// the user-interface thread, which owns 高级表格1; without the grid, nothing.
void StartTraceThread(int gridRow);
// Queues a trace lookup of the row `rowId` unless it is already waiting;
// kNoRow is ignored. A worker that cannot be started is tried again by the
// next call. The lookup joins the open batch, if any.
void QueueTraceLookup(platform::RowId rowId);
// Lookups queued and not yet begun.
int WaitingTraceLookups();
// True when no lookup is waiting or running.
bool TraceLookupsIdle();

// Opens a batch (closing nothing: an earlier open batch simply stops
// gaining lookups); `told(answered)` is posted to the user-interface thread
// once, as described above.
std::shared_ptr<TraceBatch> OpenTraceBatch(std::function<void(bool answered)> told);
// No lookup joins `batch` any more; with none of its lookups answered and
// none left running, it tells now.
void CloseTraceBatch(const std::shared_ptr<TraceBatch>& batch);
