#pragma once
// How patiently the order passes ask for an order's logistics numbers
// (row_expansion.h). Plain values that tests and benchmarks may change;
// read and written on the user-interface thread only.

// An order whose logistics numbers come back empty is asked again this many
// times, this many milliseconds apart (messages handled while waiting).
extern int logisticsRetryCount;
extern int logisticsRetryWaitMs;
