// What kvdiff compares for its two inputs: two float images as float, a
// float image against another image as shown through the view, or two
// images at 8 bits as today. Reading only; the figures are elsewhere.
#pragma once

#include "base/floatimage.h"
#include "tools/kvdiffoptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

enum class KvDiffMode { Bytes, Float, Shown };

// Float when both inputs are float image files (EXR, HDR) and no view
// option is given; Shown when one is, or a view option asks for it.
KvDiffMode diffMode(const KvDiffOptions& options);

// Reads one float input with the options' layer and size limit; false with
// the message ("cannot read 'F.exr': no layer 'x'; its layers: ...").
bool readFloatInput(const QString& path, const KvDiffOptions& options, KvFloatImage& image,
                    QString& error);

// True when the image's A came from a channel of the file, not filled in.
bool floatInputHasAlpha(const KvFloatImage& image);

// The 8-bit images to compare in the Bytes and Shown modes: a float input
// goes through the options' view (opaque RGB when it has no alpha). The
// limits are settled as levels too: before the reads in the Bytes mode,
// after them in the Shown mode, where an unreadable input may have been
// meant as a float one. Returns ExitSame, or the exit status with the
// message in error.
int readDiffImages(KvDiffOptions& options, KvDiffMode mode, QImage& a, QImage& b, QString& error);

// "sRGB at exposure 0" and so on: how a float input was shown.
QString shownViewText(const KvViewSettings& view);

// The figures' output with what was shown said in it: a first line of the
// text, a "shown" object in the JSON. As it is in the Bytes mode.
QByteArray withShownNote(const QByteArray& out, const KvDiffOptions& options, KvDiffMode mode);
