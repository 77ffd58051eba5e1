// The grey of each Convert To Gray mode one pixel at a time, and the rows
// of the modes that weigh all three channels, one entry per target.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

// The grey level, nominally 0.0 to 1.0, of one pixel word (alpha ignored)
// in a mode of KvImageFilterColorGray; any other mode measures like Gamma.
float grayLevel(QRgb word, int mode);
// A level as a byte: clamped in float first, so the truncation only ever
// sees 0 to 255.
int grayByte(float level);
// The opaque grey word of one pixel.
QRgb grayWord(QRgb word, int mode);

// out[i] = grayWord(in[i]) in the RGB Average mode (average) or Gamma, i < n.
using KvGrayRowFn = void (*)(const QRgb* in, QRgb* out, int n, bool average);
extern const KvKernelTable<KvGrayRowFn> kGrayRows;
