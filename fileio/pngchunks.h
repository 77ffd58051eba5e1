// The chunks of a PNG file besides its image data, each appended to the
// file's bytes with its length and checksum, as Qt's reader takes them back.
#pragma once

#include <QByteArray>

#include <cstddef>

class QImage;

void kvAppendPngChunk(QByteArray& out, const char type[4], const char* data, size_t size);

// True when every text key of `image` can be a chunk's keyword (1 to 79
// Latin-1 characters, no NUL).
bool kvPngTextKeysFit(const QImage& image);

// The resolution (pHYs), colour space (iCCP) and texts (tEXt, or iTXt for
// what Latin-1 cannot hold) of `image`, when it has them. False when
// memory runs out.
bool kvAppendPngMetadata(QByteArray& out, const QImage& image);
