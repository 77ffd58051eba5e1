// Reading EXR files through OpenEXR: the header checks, the layer list and
// the pixels of one layer as float RGBA.
#pragma once

#include "base/floatimage.h"
#include "floatimage/floatfileinfo.h"
#include "floatimage/floatreadproblem.h"

#include <QByteArray>
#include <QSize>

class QIODevice;

// True when `start` begins with the EXR magic number.
bool kvIsExr(const QByteArray& start);

bool kvExrReadInfo(QIODevice& device, const QSize& limit, KvFloatFileInfo& info,
                   KvFloatReadProblem& problem);
// Reads the layer called `layer` ("" for the default one): the display
// window gives the size, pixels outside the data window stay transparent
// black, a missing alpha is 1 inside it.
bool kvExrRead(QIODevice& device, const QSize& limit, const QString& layer, KvFloatImage& image,
               KvFloatReadProblem& problem);
