// Image sizes read straight from the header, for the formats whose Qt reader
// cannot tell its size before decoding (TGA, PCX, SGI, Radiance HDR). Without it, a tiny
// file of such a format could claim a huge image and be decoded anyway.
#pragma once

#include <QByteArray>
#include <QSize>

// The size the first bytes of a file of `format` (a QImageReader format name)
// claim; invalid for other formats or too short a header.
QSize kvHeaderClaimedSize(const QByteArray& format, const QByteArray& head);
