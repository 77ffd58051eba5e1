// Radiance HDR (RGBE) files read as float: flat rows, run-length rows of
// both kinds, every scan order the resolution line can give.
#pragma once

#include "base/floatimage.h"
#include "floatimage/floatreadproblem.h"

#include <QByteArray>
#include <QSize>

class QIODevice;

// True when `start` begins as a Radiance file does ("#?").
bool kvIsHdr(const QByteArray& start);

// The size the header gives, checked against `limit`.
bool kvHdrReadSize(QIODevice& device, const QSize& limit, QSize& size, KvFloatReadProblem& problem);
// The pixels, alpha 1. A pixel of mantissas m and exponent e is
// (m + 0.5) * 2^(e - 136), and 0 where e is 0.
bool kvHdrRead(QIODevice& device, const QSize& limit, KvFloatImage& image,
               KvFloatReadProblem& problem);
