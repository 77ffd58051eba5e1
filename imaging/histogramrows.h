// The per-pixel keys the histograms count, on whole rows, one entry per
// target.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

#include <cstdint>

// keys[i] = the key byte of in[i] | mask, i < n: for levelType a channel,
// the lowest channel, or the highest (any other id).
using KvKeyRowFn = void (*)(const QRgb* in, int n, QRgb mask, uint8_t* keys);
const KvKernelTable<KvKeyRowFn>& keyRowKernels(int levelType);

// bins[i] = the histogram bin of in[i] | mask, i < n, by the RGB average
// or the luminance.
using KvBinRowFn = void (*)(const QRgb* in, int n, QRgb mask, bool average, uint8_t* bins);
extern const KvKernelTable<KvBinRowFn> kBinRows;
