// EXR pixels: slices straight into the image where the data window lies
// within the display window across, else bands through a buffer of the
// data window's width; only rows inside the display window are read.
#include "floatimage/exrpixels.h"

#include "floatimage/exrstreams.h"
#include "floatimage/exrthreads.h"

#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputPart.h>
#include <ImfRgbaFile.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// Decodes one EXR layer into a float RGBA image the size of the display window. Both entry points
// intersect the file's two windows, allocate a local image, read the rows the windows share and
// move the result to the caller at the end, so a failed allocation or an OpenEXR exception leaves
// the caller's image as it was. kvExrReadPart gives OpenEXR slices named by the layer plan, while
// kvExrReadChroma takes finished RGBA rows and widens them to float.
constexpr int kBandRows = 64;
constexpr size_t kPixelBytes = KvFloatImage::kBytesPerPixel;

struct Windows
{
    Imath::Box2i display;
    Imath::Box2i data;
    Imath::Box2i shown; // data within display; empty when they do not meet

    explicit Windows(const Imf::Header& header)
        : display(header.displayWindow()), data(header.dataWindow())
    {
        // Both ends of a window are inclusive. Display columns 0 to 99 and data columns 50 to 149
        // give 50 to 99; data columns 200 to 249 give 200 to 99, and a min above its max is how
        // the readers recognise an empty result.
        shown.min.x = std::max(display.min.x, data.min.x);
        shown.min.y = std::max(display.min.y, data.min.y);
        shown.max.x = std::min(display.max.x, data.max.x);
        shown.max.y = std::min(display.max.y, data.max.y);
    }
    int width() const { return display.max.x - display.min.x + 1; }
    int height() const { return display.max.y - display.min.y + 1; }
};

// A name no file channel has, for the slots OpenEXR fills in.
std::string fillName(int slot)
{
    // The slot number keeps the names apart: a frame buffer holds one slice per name, so two empty
    // slots sharing a name would leave one of them unfilled.
    return "\x01 fill " + std::to_string(slot);
}

// Slices for the plan's four slots, pixel `origin` of the file at `pixels`.
Imf::FrameBuffer frameBufferFor(const KvExrLayerPlan& plan, float* pixels, const Imath::V2i& origin,
                                int width, int height)
{
    Imf::FrameBuffer frameBuffer;
    const size_t rowBytes = size_t(width) * kPixelBytes;
    for (int slot = 0; slot < 4; ++slot) {
        // These slots get no slice at all; copyGrey fills them from slot 0 after the read.
        if (plan.grey && (slot == 1 || slot == 2))
            continue;
        const std::string name = plan.source[slot].isEmpty() ? fillName(slot)
                                                             : plan.source[slot].toStdString();
        // Stepping by a whole pixel from pixels + slot interleaves the four channels. Asking for
        // FLOAT makes OpenEXR convert half and uint data, and the last argument is the value it
        // stores where the file lacks the channel: 1 for alpha, 0 for a colour.
        frameBuffer.insert(name,
                           Imf::Slice::Make(Imf::FLOAT, pixels + slot, origin, width, height,
                                            kPixelBytes, rowBytes, 1, 1, slot == 3 ? 1.0 : 0.0));
    }
    return frameBuffer;
}

void copyGrey(KvFloatImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        float* p = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, p += 4)
            p[1] = p[2] = p[0];
    }
}

void readBanded(Imf::InputPart& in, const Windows& w, const KvExrLayerPlan& plan,
                KvFloatImage& image)
{
    // OpenEXR stores each row it reads over the full width of the data window, so the buffer needs
    // all of those columns, not just the shown ones.
    const int dataWidth = w.data.max.x - w.data.min.x + 1;
    std::unique_ptr<float[]> band(new float[size_t(dataWidth) * 4 * kBandRows]);
    const int columns = w.shown.max.x - w.shown.min.x + 1;
    for (int top = w.shown.min.y; top <= w.shown.max.y; top += kBandRows) {
        // Shown rows 0 to 149 are read as 0 to 63, 64 to 127 and 128 to 149.
        const int bottom = std::min(top + kBandRows - 1, w.shown.max.y);
        // The origin moves with each band, so that row top lands at the start of the buffer again.
        in.setFrameBuffer(
            frameBufferFor(plan, band.get(), Imath::V2i(w.data.min.x, top), dataWidth, kBandRows));
        in.readPixels(top, bottom);
        for (int y = top; y <= bottom; ++y) {
            // Skips the columns left of the display window: with data from x = -10 and display
            // from 0, each row starts 10 pixels, or 40 floats, in.
            const float* from = band.get()
                + (size_t(y - top) * dataWidth + size_t(w.shown.min.x - w.data.min.x)) * 4;
            std::memcpy(image.pixel(w.shown.min.x - w.display.min.x, y - w.display.min.y), from,
                        size_t(columns) * kPixelBytes);
        }
    }
}

} // namespace

bool kvExrReadPart(Imf::MultiPartInputFile& file, int part, const KvExrLayerPlan& plan,
                   KvFloatImage& image, KvFloatReadProblem& problem)
{
    Imf::InputPart in(file, part);
    const Windows w(in.header());
    KvFloatImage out;
    if (!out.allocate(w.width(), w.height()))
        return problem.set(KvFloatReadStatus::OutOfMemory);
    if (w.shown.min.x <= w.shown.max.x && w.shown.min.y <= w.shown.max.y) {
        const bool acrossInside = w.data.min.x >= w.display.min.x
            && w.data.max.x <= w.display.max.x;
        // Only the columns matter here, since readPixels is limited to the shown rows. A wider
        // data window would spill into neighbouring rows of the image. The slices also rely on the
        // image's rows lying back to back.
        if (acrossInside) {
            in.setFrameBuffer(
                frameBufferFor(plan, out.scanLine(0), w.display.min, w.width(), w.height()));
            in.readPixels(w.shown.min.y, w.shown.max.y);
        } else {
            readBanded(in, w, plan, out);
        }
    }
    if (plan.grey)
        copyGrey(out);
    image = std::move(out);
    return true;
}

bool kvExrReadChroma(KvExrInputStream& stream, const QString& prefix, KvFloatImage& image,
                     KvFloatReadProblem& problem)
{
    // RgbaInputFile parses the header from the stream's current position, wherever an earlier
    // reader left it.
    stream.seekg(0);
    Imf::RgbaInputFile in(stream, prefix.toStdString(), kvExrPrepareThreads());
    const Windows w(in.header());
    KvFloatImage out;
    if (!out.allocate(w.width(), w.height()))
        return problem.set(KvFloatReadStatus::OutOfMemory);
    if (w.shown.min.x <= w.shown.max.x && w.shown.min.y <= w.shown.max.y) {
        const int dataWidth = w.data.max.x - w.data.min.x + 1;
        std::unique_ptr<Imf::Rgba[]> row(new Imf::Rgba[size_t(dataWidth)]);
        // OpenEXR finds a pixel at base + x + y * dataWidth. With data.min.x = 5, a width of 100
        // and y = 3, the base is row - 305, and x = 5 comes out at row[0].
        for (int y = w.shown.min.y; y <= w.shown.max.y; ++y) {
            // One row at a time: the row pointer stands for pixel (data.min.x, y).
            in.setFrameBuffer(row.get() - w.data.min.x - ptrdiff_t(y) * dataWidth, 1,
                              size_t(dataWidth));
            in.readPixels(y);
            float* to = out.pixel(w.shown.min.x - w.display.min.x, y - w.display.min.y);
            for (int x = w.shown.min.x; x <= w.shown.max.x; ++x, to += 4) {
                const Imf::Rgba& p = row[size_t(x - w.data.min.x)];
                to[0] = p.r;
                to[1] = p.g;
                to[2] = p.b;
                to[3] = p.a;
            }
        }
    }
    image = std::move(out);
    return true;
}
