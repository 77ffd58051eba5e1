// A PNG encoder for the images a render or an edit gives (8-bit RGB, RGBA
// and grey), several times faster than Qt's writer at a like size: rows are
// filtered with a cheap per-row choice and the whole stream is deflated in
// one call. What Qt reads back from its file is exactly the image given.
#pragma once

#include <QString>

class QImage;
class QIODevice;

// True when kvEncodePng takes `image`: an 8-bit RGB, RGBA or grey image
// whose text keys fit the format and with no offset (those are left to Qt's
// writer). Its resolution, colour space and texts are written too.
bool kvPngEncoderTakes(const QImage& image);

// Writes the PNG file of `image` at `compression` 0 (stored) to 9
// (smallest) onto `device`. False, with `reason`, when the encoder does not
// take the image, memory runs out or the device fails.
bool kvWritePng(QIODevice& device, const QImage& image, int compression, QString& reason);
