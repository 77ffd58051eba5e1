// KvExrWriter: OpenEXR's output file on the safe writer's stream; the
// writer commits only when OpenEXR finished without an error.
#include "floatimage/exrwriter.h"

#include "fileio/safefilewriter.h"
#include "floatimage/exrstreams.h"
#include "floatimage/exrthreads.h"

#include <QSet>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <half.h>
#include <memory>

namespace {

// Writes float images as the channels of a one-part EXR file. The layers are checked and flattened
// into a channel list before the output is opened, so bad input is refused without creating a
// file. Band then converts a few rows at a time into planes of the file's pixel type, which
// OpenEXR encodes and sends through the stream adapter to the safe writer. The commit comes last,
// once the OpenEXR file object is gone, and the error paths return before it.
Imf::PixelType exrType(KvFloatPixelType type)
{
    switch (type) {
    case KvFloatPixelType::Uint:
        return Imf::UINT;
    case KvFloatPixelType::Float:
        return Imf::FLOAT;
    case KvFloatPixelType::Half:
        break;
    }
    return Imf::HALF;
}

// Says where a file channel comes from: one of the four floats of each pixel of an image. The
// image belongs to the caller and must outlive the write.
struct OutChannel
{
    std::string name;
    const KvFloatImage* image;
    int slot;
};

QString lastPart(const QString& name)
{
    // "diffuse.R" gives "R". Without a dot lastIndexOf returns -1, so the whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// The channels to write, or a reason why they cannot be.
QString channelsOf(const QList<KvExrLayerOut>& layers, std::vector<OutChannel>& out)
{
    QSet<QString> seen;
    for (const KvExrLayerOut& layer : layers) {
        if (!layer.image || layer.image->isNull())
            return QStringLiteral("no image for layer '%1'").arg(layer.name);
        // The loop starts with the first layer, so its pointer has passed the null test before it
        // is used here.
        const KvFloatImage& first = *layers.first().image;
        if (layer.image->width() != first.width() || layer.image->height() != first.height())
            return QStringLiteral("the layers differ in size");
        const QStringList names = layer.image->channelNames();
        QSet<QString> inLayer;
        for (int slot = 0; slot < 4 && slot < names.size(); ++slot) {
            // A name repeated within the image is written once, from its first slot: Y, Y, Y, A
            // gives Y from slot 0 and A from slot 3.
            if (names[slot].isEmpty() || inLayer.contains(names[slot]))
                continue;
            inLayer.insert(names[slot]);
            const QString name = layer.name.isEmpty()
                ? lastPart(names[slot])
                : layer.name + QLatin1Char('.') + lastPart(names[slot]);
            // Tests the final name, after the old prefix is cut off. Two layers of the same name
            // clash here, and so do "a.R" and "b.R" within one image, as both end in R.
            if (seen.contains(name))
                return QStringLiteral("channel '%1' is given twice").arg(name);
            seen.insert(name);
            out.push_back({name.toStdString(), layer.image, slot});
        }
    }
    if (out.empty())
        return QStringLiteral("no channels to write");
    return QString();
}

constexpr int kBandRows = 64;

size_t sizeOf(Imf::PixelType type)
{
    return type == Imf::HALF ? 2 : 4;
}

// OpenEXR writes a channel only from a slice of its own type: each band of
// rows is converted into planes of that type first.
class Band
{
public:
    // Keeps a reference to the channel list, which must outlive the band. The planes are allocated
    // once for a full band and reused: four half channels 1920 wide take 4 * 1920 * 64 * 2 =
    // 983040 bytes.
    Band(const std::vector<OutChannel>& channels, int width, Imf::PixelType type)
        : m_channels(channels), m_width(width), m_type(type),
          m_planes(channels.size() * size_t(width) * kBandRows * sizeOf(type))
    {
    }

    // The returned slices point into m_planes, and the next call overwrites them, so a band must
    // be written before the next one is filled.
    Imf::FrameBuffer fill(int top, int rows)
    {
        Imf::FrameBuffer frameBuffer;
        const size_t size = sizeOf(m_type);
        const size_t plane = size_t(m_width) * kBandRows * size;
        for (size_t c = 0; c < m_channels.size(); ++c) {
            // Planes are spaced for a full band, even when the last one has fewer rows.
            char* to = m_planes.data() + c * plane;
            for (int y = 0; y < rows; ++y) {
                const float* from = m_channels[c].image->constScanLine(top + y)
                    + m_channels[c].slot;
                for (int x = 0; x < m_width; ++x, from += 4, to += size)
                    store(*from, to);
            }
            frameBuffer.insert(m_channels[c].name,
                               Imf::Slice::Make(m_type, m_planes.data() + c * plane,
                                                Imath::V2i(0, top), m_width, rows, size,
                                                size * size_t(m_width)));
        }
        return frameBuffer;
    }

private:
    void store(float v, char* to) const
    {
        if (m_type == Imf::HALF) {
            // Values too large for half, whose largest finite value is 65504, become infinity.
            const half h(v);
            std::memcpy(to, &h, 2);
        } else if (m_type == Imf::UINT) {
            // Rounded to the nearest whole number within uint's range.
            const double d = std::isnan(v) ? 0.0 : std::clamp(double(v), 0.0, 4294967295.0);
            // Adding the half in double keeps the top of the range exact: 4294967295.5 floors to
            // 4294967295, which still fits. 2.5 becomes 3.
            const uint32_t u = uint32_t(std::floor(d + 0.5));
            std::memcpy(to, &u, 4);
        } else {
            std::memcpy(to, &v, 4);
        }
    }

    const std::vector<OutChannel>& m_channels;
    int m_width;
    Imf::PixelType m_type;
    std::vector<char> m_planes;
};

} // namespace

bool KvExrWriter::fail(const QString& reason)
{
    m_error = QStringLiteral("cannot write '%1': %2").arg(m_path, reason);
    return false;
}

bool KvExrWriter::write(const QList<KvExrLayerOut>& layers)
{
    m_error.clear();
    if (layers.isEmpty())
        return fail(QStringLiteral("no layers to write"));
    std::vector<OutChannel> channels;
    const QString problem = channelsOf(layers, channels);
    if (!problem.isEmpty())
        return fail(problem);
    const KvFloatImage& first = *layers.first().image;

    KvSafeFileWriter writer(m_path);
    if (!writer.open()) {
        m_error = writer.errorString();
        return false;
    }
    try {
        Imf::Header header(first.width(), first.height());
        header.compression() = Imf::ZIP_COMPRESSION;
        // The types declared here must match the slices Band builds, so both come from
        // exrType(m_type).
        for (const OutChannel& c : channels)
            header.channels().insert(c.name, Imf::Channel(exrType(m_type)));
        // Declared outside the inner block because the file object still writes to the stream
        // while it is being destroyed.
        KvExrOutputStream stream(writer);
        {
            // The line offsets are written when the file object goes.
            Imf::OutputFile file(stream, header, kvExrPrepareThreads());
            Band band(channels, first.width(), exrType(m_type));
            // writePixels continues from the file's current row, so the bands must run from the
            // top without gaps. A height of 150 gives 64, 64 and 22 rows.
            for (int top = 0; top < first.height(); top += kBandRows) {
                const int rows = std::min(kBandRows, first.height() - top);
                file.setFrameBuffer(band.fill(top, rows));
                file.writePixels(rows);
            }
        }
    } catch (const std::bad_alloc&) {
        // The writer's destructor drops the temporary file.
        return fail(QStringLiteral("not enough memory"));
    } catch (const std::exception&) {
        // A failed stream write arrives here as an OpenEXR exception; the writer's own message is
        // then preferred to the general one.
        if (writer.failed()) {
            m_error = writer.errorString();
            return false;
        }
        return fail(QStringLiteral("the EXR encoder failed"));
    }
    if (!writer.commit()) {
        m_error = writer.errorString();
        return false;
    }
    return true;
}
