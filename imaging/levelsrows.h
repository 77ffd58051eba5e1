// The levels stage of the types whose factor depends on all channels, on
// whole rows, one entry per target.
#pragma once

#include "imaging/kerneltable.h"
#include "imaging/levels.h"

#include <QRgb>

#include <cstdint>

// row[i] = the levels of row[i] | mask by the curve through points, i < n.
using KvLevelsRowFn = void (*)(QRgb* row, int n, const KvLevelsCurvePoints& points, uint32_t mask);

// The kernel of levelType: the RGB average, the lowest or highest channel,
// the luminance, and any other id (luminance measured, channels scaled).
const KvKernelTable<KvLevelsRowFn>& levelsRowKernels(int levelType);
