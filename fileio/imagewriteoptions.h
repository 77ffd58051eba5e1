// How an image file is encoded: the settings a tool or a save passes on.
#pragma once

#include <QString>

struct KvImageWriteOptions
{
    enum class Tiff { None, Lzw, Deflate };

    // JPEG and WebP: 0 (smallest) to 100 (best); the host's own saves use 95.
    int quality = 95;
    // PNG: 0 (stored, fastest) to 9 (smallest). 4 is the knee: a 1920 x 1080
    // render in about 55 ms at 3 % over 6's size, which takes twice as long.
    int pngCompression = 4;
    // TIFF: Deflate with the horizontal predictor is half LZW's size on a
    // render in about the same time, and never grows noise as LZW does.
    // Images it does not take (premultiplied, 16-bit, ...) are written
    // with LZW when Deflate is asked for.
    Tiff tiffCompression = Tiff::Deflate;
};

// The settings' ranges, for every parser and control.
constexpr int kImageQualityMax = 100;
constexpr int kPngCompressionMax = 9;
// TIFF methods by their command-line names, in the enum's order.
constexpr const char* kTiffCompressionNames[] = {"none", "lzw", "deflate"};

// Reads a compression setting into `options`: a number 0-9 is PNG's level,
// "none", "lzw" or "deflate" is TIFF's method. False, with a one-line
// message in `error`, for anything else.
bool kvParseImageCompression(const QString& text, KvImageWriteOptions& options, QString& error);
// Reads a quality 0-100 into `options`, as kvParseImageCompression.
bool kvParseImageQuality(const QString& text, KvImageWriteOptions& options, QString& error);
