// The image formats Qt Gui reads and writes itself. Asking Qt for its list
// of formats loads every image plug-in (a few tens of milliseconds with the
// codecs they pull in), so a format known here skips that.
#pragma once

#include <QByteArray>

// True for "png", "bmp", "ppm" and the other formats no plug-in is needed for.
bool kvIsBuiltinImageFormat(const QByteArray& format);
