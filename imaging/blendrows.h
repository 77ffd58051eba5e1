// The blend formulas on runs of pixels where both images are present, one
// entry per target.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

// out[i] for the words a[i] | maskA and b[i] | maskB, i < n, of blend type
// type at strength s; ramp holds the weight of each pixel (Horizontal) or
// is null and rowRamp holds the row's (Vertical).
using KvBlendRowFn = void (*)(const QRgb* a, const QRgb* b, QRgb* out, int n, int type, float s,
                              const float* ramp, float rowRamp, QRgb maskA, QRgb maskB);

extern const KvKernelTable<KvBlendRowFn> kBlendRows;
