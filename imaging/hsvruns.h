// The runs of one word in a row of the HSV round trip: the same for every
// target, around a target's dense mapping.
#pragma once

#include "imaging/hsvlanes.h"

#include <cstdint>

// out[i] for in[i] | mask, i < n, every word mapped (n up to any length).
using KvHsvDenseFn = void (*)(const uint32_t* in, uint32_t* out, int n, const KvHsvRowMap& map,
                              uint32_t mask);

// mapHsvRow with dense doing the mapping: each run of one word is mapped
// once. in and out may be the same row.
void mapHsvRuns(const uint32_t* in, uint32_t* out, int n, const KvHsvRowMap& map, uint32_t mask,
                KvHsvDenseFn dense);
