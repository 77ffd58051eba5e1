// A walk over an EXR file's headers before OpenEXR sees them: every
// attribute must lie within the file, every window within the caller's
// limit, and each part's table of chunk offsets must fit in the file, so
// that no header value can make the decoder allocate more than the file
// and the limit allow.
#pragma once

#include "floatimage/floatreadproblem.h"

#include <QSize>

class QIODevice;

// Reads from the device's start and seeks back to it.
bool kvExrScanHeaders(QIODevice& device, const QSize& limit, KvFloatReadProblem& problem);
