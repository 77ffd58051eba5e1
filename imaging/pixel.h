// Pixel conventions shared by every kernel: packed words and their
// channels, the image buffers kernels read and write, and the QColor HSV/RGB
// conversions.
#pragma once

#include "engine/imagebuffer.h"
#include "imaging/hsvconvert.h"
#include "imaging/pixelwords.h"
