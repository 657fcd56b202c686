#pragma once
// The queue of trace lookups. Lookups are asked for by row identity and run
// one after another, in the order they were asked for, on one worker thread
// that the queue starts when work arrives and that ends when the queue is
// empty; so the program has at most one lookup thread whatever the number of
// rows. A row whose lookup is still waiting is not queued a second time (a
// row whose lookup has already begun may be queued again).
//
// Threads: any thread may queue; the worker runs TraceRow, which holds
// traceLock for each lookup. Nobody waits for the worker.
#include "platform/grid_store.h"

// Queues a trace lookup of the row `rowId` unless it is already waiting;
// kNoRow is ignored. A worker that cannot be started is tried again by the
// next call.
void QueueTraceLookup(platform::RowId rowId);
// Lookups queued and not yet begun.
int WaitingTraceLookups();
// True when no lookup is waiting or running.
bool TraceLookupsIdle();
