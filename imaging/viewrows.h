// The view transform's rows: RGBA floats to ARGB32 words for each channel
// mode, RGB through a table of entries, one per target.
#pragma once

#include "base/viewsettings.h"
#include "imaging/floatbytemap.h"
#include "imaging/kerneltable.h"
#include "imaging/thresholdlevels.h"

#include <cstdint>

// The two forms of one colour map: the map for look-ups, its levels for the
// search in registers.
struct KvViewRowMaps
{
    const KvFloatByteMap& colour;
    const KvThresholdLevels& levels;
};

// out[x] = the display word of pixel x of in (four floats a pixel), x < width.
using KvViewRowFn = void (*)(const float* in, uint32_t* out, int width, const KvViewRowMaps& maps);

// RGB with alpha: the scalar entry looks each value up, the AVX-512 entry
// searches the thresholds in registers 32 pixels at a time; the same words.
const KvKernelTable<KvViewRowFn>& kvViewRgbRows();
// The row of channel on this processor.
KvViewRowFn kvViewRowFunction(KvViewChannel channel);

// The 32-pixel blocks of a row by the search: how many pixels it wrote
// (width rounded down to 32). Needs AVX-512 (F, VL, DQ, BW).
int kvSearchRgbBlocks(const float* in, uint32_t* out, int width, const KvThresholdLevels& levels);
