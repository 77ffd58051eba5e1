// parallelRows: splits a kernel's rows into bands and runs them on a pool of
// worker threads inside the call; the call returns when every band is done.
#pragma once

#include "engine/engineexport.h"

#include <functional>

// A run of consecutive rows [first, end); index counts bands from the top.
struct KvRowBand
{
    int index = 0;
    int first = 0;
    int end = 0;
};

// Images below this many pixels stay on the calling thread: waking the
// workers would cost more than it saves.
constexpr long long kParallelMinPixels = 32768;

// The name each worker thread carries, so that a debugger, top or a test
// tells the pool's threads from the toolkit's.
constexpr char kRowWorkerName[] = "kv-rows";

// The number of threads a kernel uses: set by setThreadCount, otherwise
// KV_THREADS when it holds a positive number, otherwise the machine's cores.
KV_ENGINE_EXPORT int threadCount();
// n <= 0 returns to the default.
KV_ENGINE_EXPORT void setThreadCount(int n);

// How many bands parallelRows gives a width x height image (at least 1 for
// a non-empty image, 0 for an empty one). Kernels that keep per-band results
// (histogram counts) size them with this, then combine them in band order.
KV_ENGINE_EXPORT int rowBandCount(int width, int height);

// Runs fn on every band of the image's rows, each band on one thread. fn may
// only write what belongs to its own rows or its own band; a band keeps no
// state for the next call. An exception from fn is rethrown here.
KV_ENGINE_EXPORT void parallelRows(int width, int height,
                                   const std::function<void(const KvRowBand&)>& fn);
