// A layer's float source: reading the chosen layer of an EXR or HDR file,
// and mapping it to the 8-bit image every adjustment works on. The editor
// and kvedit both go through these, so they give the same bytes.
#pragma once

#include "base/floatimage.h"
#include "base/viewsettings.h"
#include "editing/sourcesettings.h"

#include <QImage>
#include <QSize>
#include <QString>

// A view's name: a built-in view's command-line name, or
// "ocio:DISPLAY/VIEW" with both parts given.
bool kvIsSourceViewName(const QString& text);
// The view settings a mapping gives: its exposure, gamma and view, all
// channels; an OpenColorIO view as its display and view.
KvViewSettings kvSourceViewSettings(const KvSourceSettings& source);

// Reads `layer` ("" the default one) of a float file, no side above
// maxSize; false with a message naming the file.
bool kvReadFloatSource(const QString& path, const QString& layer, const QSize& maxSize,
                       KvFloatImage& image, QString* error);

// Maps `image` into `target` (ARGB32, reused when it fits) as `source`
// says. An OpenColorIO view is read through the config at ocioConfig, else
// $OCIO. False with a message; target is then left as it was.
bool kvMapFloatSource(const KvFloatImage& image, const KvSourceSettings& source,
                      const QString& ocioConfig, QImage& target, QString* error);
