// The pixels of one EXR layer into a float RGBA image of the display
// window's size. OpenEXR's exceptions pass through to the caller.
#pragma once

#include "base/floatimage.h"
#include "floatimage/exrlayers.h"
#include "floatimage/floatreadproblem.h"

#include <ImfMultiPartInputFile.h>

class KvExrInputStream;

// The channels the plan names, through the general interface (scanline or
// tiled, any pixel type).
bool kvExrReadPart(Imf::MultiPartInputFile& file, int part, const KvExrLayerPlan& plan,
                   KvFloatImage& image, KvFloatReadProblem& problem);
// A luminance and chroma layer of the first part, through the RGBA
// interface, which rebuilds RGB from it.
bool kvExrReadChroma(KvExrInputStream& stream, const QString& prefix, KvFloatImage& image,
                     KvFloatReadProblem& problem);
