// EXR files made by the tests through OpenEXR: any parts, channels, pixel
// types and windows, scanline or tiled, with values that every pixel type
// holds exactly.
#pragma once

#include <QFile>
#include <QString>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfMultiPartOutputFile.h>
#include <ImfOutputPart.h>
#include <ImfPartType.h>
#include <ImfStringAttribute.h>
#include <ImfTiledOutputPart.h>
#include <half.h>
#include <memory>
#include <string>
#include <vector>

// Describes an OpenEXR file as a list of parts and writes it with pixel values computed from a
// formula, so that a reader's result can be checked without a stored image. Each description
// becomes a header first, because the output file takes all headers at once; the pixels then
// follow part by part in the same order. The value formula is separate from the writer, so a test
// can call it with the same channel index, file coordinates and pixel type to get the expected
// number.
struct FixturePart
{
    // OpenEXR demands unique names in a file with several parts, so this default serves one part
    // at most.
    std::string name = "part";
    std::vector<std::string> channels{"R", "G", "B", "A"};
    Imf::PixelType type = Imf::HALF;
    int width = 7;
    int height = 5;
    Imath::V2i origin{0, 0}; // the display window's top left
    // The data window, in file coordinates; the display window unless set.
    Imath::Box2i data{Imath::V2i(0, 0), Imath::V2i(-1, -1)};
    bool tiled = false;
    Imf::Compression compression = Imf::ZIP_COMPRESSION;
    std::string comment; // a "comments" attribute when not empty

    // The default box has max.x -1 below min.x 0, which marks it as unset; only x is tested.
    Imath::Box2i dataWindow() const { return data.max.x < data.min.x ? displayWindow() : data; }
    Imath::Box2i displayWindow() const
    {
        // Box corners are inclusive: width 7 and height 5 at (0, 0) give a maximum of (6, 4).
        return Imath::Box2i(origin, origin + Imath::V2i(width - 1, height - 1));
    }
};

// The value written to channel c at (x, y): multiples of 1/16 below 32
// for half and float, whole numbers for uint.
inline float fixtureValue(int c, int x, int y, Imf::PixelType type)
{
    if (type == Imf::UINT)
        return float(1000 * (c + 1) + 10 * x + y);
    return 0.25f * (c + 1) + 0.125f * x + 0.0625f * y;
}

inline bool writeFixture(const QString& path, const std::vector<FixturePart>& parts)
{
    std::vector<Imf::Header> headers;
    for (const FixturePart& p : parts) {
        Imf::Header h(p.width, p.height);
        h.displayWindow() = p.displayWindow();
        h.dataWindow() = p.dataWindow();
        h.compression() = p.compression;
        h.setName(p.name);
        if (!p.comment.empty())
            h.insert("comments", Imf::StringAttribute(p.comment));
        h.setType(p.tiled ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE);
        // With the default 7 by 5 window, tiles of 4 by 3 make a 2 by 2 grid whose right and
        // bottom tiles are partial.
        if (p.tiled)
            h.setTileDescription(Imf::TileDescription(4, 3, Imf::ONE_LEVEL));
        for (const std::string& c : p.channels)
            h.channels().insert(c, Imf::Channel(p.type));
        headers.push_back(h);
    }
    try {
        // The file object is destroyed at the end of the try block, so it is closed before true is
        // returned.
        Imf::MultiPartOutputFile file(QFile::encodeName(path).constData(), headers.data(),
                                      int(headers.size()));
        for (size_t i = 0; i < parts.size(); ++i) {
            const FixturePart& p = parts[i];
            const Imath::Box2i dw = p.dataWindow();
            const int w = dw.max.x - dw.min.x + 1;
            const int h = dw.max.y - dw.min.y + 1;
            const size_t size = p.type == Imf::HALF ? 2 : 4;
            std::vector<std::vector<char>> planes;
            Imf::FrameBuffer frameBuffer;
            for (size_t c = 0; c < p.channels.size(); ++c) {
                // Growing the outer vector moves the inner ones without moving their bytes, so
                // pointers already held by the frame buffer stay valid.
                planes.emplace_back(size_t(w) * h * size);
                char* plane = planes.back().data();
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // The index c follows the order of the part's channel list, and x and y
                        // are shifted to file coordinates. With a window starting at (2, 1), the
                        // first half pixel of channel 0 is 0.25 + 0.25 + 0.0625 = 0.5625.
                        const float v = fixtureValue(int(c), x + dw.min.x, y + dw.min.y, p.type);
                        char* at = plane + (size_t(y) * w + x) * size;
                        if (p.type == Imf::HALF) {
                            const half hv(v);
                            std::memcpy(at, &hv, 2);
                        } else if (p.type == Imf::UINT) {
                            const unsigned u = unsigned(v);
                            std::memcpy(at, &u, 4);
                        } else {
                            std::memcpy(at, &v, 4);
                        }
                    }
                }
                // Make takes the data window so that its top left pixel maps to the start of the
                // plane.
                frameBuffer.insert(p.channels[c],
                                   Imf::Slice::Make(p.type, plane, dw, size, size * size_t(w)));
            }
            if (p.tiled) {
                Imf::TiledOutputPart out(file, int(i));
                out.setFrameBuffer(frameBuffer);
                out.writeTiles(0, out.numXTiles() - 1, 0, out.numYTiles() - 1);
            } else {
                Imf::OutputPart out(file, int(i));
                out.setFrameBuffer(frameBuffer);
                out.writePixels(h);
            }
        }
    } catch (const std::exception& e) {
        qWarning("fixture not written: %s", e.what());
        return false;
    }
    return true;
}

inline bool writeFixture(const QString& path, const FixturePart& part)
{
    return writeFixture(path, std::vector<FixturePart>{part});
}

// A file that can't be opened gives an empty array, just as an empty file does.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
