// How an image file is encoded: the settings a tool or a save passes on.
#pragma once

#include <QString>

struct KvImageWriteOptions
{
    enum class Tiff { None, Lzw, Deflate };

    // JPEG and WebP: 0 (smallest) to 100 (best); the host's own saves use 95.
    int quality = 95;
    // PNG: 0 (stored, fastest) to 9 (smallest). 4 writes a frame in about
    // the time of its decode at a size within a few per cent of 9's.
    int pngCompression = 4;
    Tiff tiffCompression = Tiff::Lzw;
};

// Reads a compression setting into `options`: a number 0-9 is PNG's level,
// "none", "lzw" or "deflate" is TIFF's method. False, with a one-line
// message in `error`, for anything else.
bool kvParseImageCompression(const QString& text, KvImageWriteOptions& options, QString& error);
// Reads a quality 0-100 into `options`, as kvParseImageCompression.
bool kvParseImageQuality(const QString& text, KvImageWriteOptions& options, QString& error);
