// EXR input: every part's header is checked before pixels are read; each
// OpenEXR exception becomes a reason naming the part.
#include "floatimage/exrinput.h"

#include "floatimage/exrheaderscan.h"
#include "floatimage/exrlayers.h"
#include "floatimage/exrpixels.h"
#include "floatimage/exrstreams.h"
#include "floatimage/exrthreads.h"

#include <QIODevice>

#include <ImfChannelList.h>
#include <ImfHeader.h>
#include <ImfMultiPartInputFile.h>
#include <ImfPartType.h>
#include <memory>

namespace {

// Turns an EXR file into a layer list or into one layer's pixels. Both entry points check the
// magic number, then work inside run(), which turns exceptions into reasons. OpenedExr::open()
// comes first there: it scans the raw headers, lets OpenEXR parse them, checks the result again,
// lists the layers and picks the default. kvExrRead then finds the wanted layer, refuses one that
// cannot be read, and passes its plan to a pixel reader. The caller's output is written only after
// everything has succeeded.
constexpr int kMaxChannels = 1024;

// One entry of the layer list: info is what callers get to see, plan tells the pixel readers which
// channels to use, and deep selects the reason given when the layer is refused.
struct ListedLayer
{
    KvFloatLayerInfo info;
    KvExrLayerPlan plan;
    bool deep = false;
};

KvFloatPixelType typeOf(Imf::PixelType type)
{
    switch (type) {
    case Imf::UINT:
        return KvFloatPixelType::Uint;
    case Imf::FLOAT:
        return KvFloatPixelType::Float;
    // checkHeader lets only UINT, HALF and FLOAT through, so this case stands for HALF.
    default:
        return KvFloatPixelType::Half;
    }
}

// Counts both ends, in 64 bits so that extreme corners cannot overflow: -10 to 9 gives 20.
long long sideOf(int min, int max)
{
    return (long long)max - min + 1;
}

// Applies the limits to the header as OpenEXR parsed it, and adds checks on the channels, which
// the raw scan passes over.
bool checkHeader(const Imf::Header& header, int part, const QSize& limit,
                 KvFloatReadProblem& problem)
{
    const QString damaged = QStringLiteral("damaged header in part %1").arg(part);
    const Imath::Box2i& display = header.displayWindow();
    const Imath::Box2i& data = header.dataWindow();
    // Width and height alternate, display window first, then data window; the size loop below
    // steps by two to take them as pairs.
    const long long windows[4] = {sideOf(display.min.x, display.max.x),
                                  sideOf(display.min.y, display.max.y),
                                  sideOf(data.min.x, data.max.x), sideOf(data.min.y, data.max.y)};
    for (long long side : windows) {
        if (side < 1)
            return problem.set(KvFloatReadStatus::Damaged, damaged);
    }
    for (int w = 0; w < 4; w += 2) {
        if (windows[w] > limit.width() || windows[w + 1] > limit.height())
            return problem.set(
                KvFloatReadStatus::TooLarge,
                kvTooLargeReason(windows[w], windows[w + 1], limit.width(), limit.height()));
    }
    int count = 0;
    for (auto c = header.channels().begin(); c != header.channels().end(); ++c) {
        const Imf::Channel& channel = c.channel();
        if (++count > kMaxChannels)
            return problem.set(KvFloatReadStatus::Damaged,
                               QStringLiteral("too many channels in part %1").arg(part));
        // typeOf would silently report any other type as Half.
        if (channel.type != Imf::UINT && channel.type != Imf::HALF && channel.type != Imf::FLOAT)
            return problem.set(KvFloatReadStatus::Damaged, damaged);
        if (channel.xSampling < 1 || channel.ySampling < 1)
            return problem.set(KvFloatReadStatus::Damaged, damaged);
    }
    return true;
}

// Lists layers part by part, and within a part in the order of kvExrLayerPlans. Callers use
// positions in this list as layer indexes.
QList<ListedLayer> layersOf(const Imf::MultiPartInputFile& file)
{
    QList<ListedLayer> layers;
    const bool multiPart = file.parts() > 1;
    for (int part = 0; part < file.parts(); ++part) {
        const Imf::Header& header = file.header(part);
        // The name is an optional attribute, and asking a header for a missing one throws, so
        // hasName() has to come first. The same goes for hasType() below.
        const QString partName = header.hasName() ? QString::fromStdString(header.name())
                                                  : QString();
        QList<KvExrChannel> channels;
        for (auto c = header.channels().begin(); c != header.channels().end(); ++c) {
            KvExrChannel channel;
            channel.name = QString::fromUtf8(c.name());
            channel.type = typeOf(c.channel().type);
            channel.subsampled = c.channel().xSampling != 1 || c.channel().ySampling != 1;
            channels << channel;
        }
        const bool deep = header.hasType() && Imf::isDeepData(header.type());
        for (const KvExrLayerPlan& plan : kvExrLayerPlans(channels)) {
            ListedLayer layer;
            layer.plan = plan;
            layer.info.name = kvExrLayerName(plan.prefix, partName, multiPart);
            layer.info.part = part;
            for (const KvExrChannel& c : plan.channels)
                layer.info.channels << KvFloatChannelInfo{c.name, c.type};
            layer.deep = deep;
            // Deep data is never readable. A plan with a subsampled source channel is readable
            // only as luminance with chroma in part 0.
            layer.info.readable = !deep && (!plan.subsampled || (plan.chroma && part == 0));
            layers << layer;
        }
    }
    return layers;
}

// Picks the first readable layer in falling order of preference: an unprefixed full RGB layer, any
// unprefixed layer, any layer at all. The list must not be empty.
int defaultLayerOf(const QList<ListedLayer>& layers)
{
    const auto first = [&layers](const auto& fits) {
        for (int i = 0; i < layers.size(); ++i) {
            if (layers[i].info.readable && fits(layers[i]))
                return i;
        }
        return -1;
    };
    for (int i : {first([](const ListedLayer& l) { return l.plan.isDefaultCandidate(); }),
                  first([](const ListedLayer& l) { return l.plan.prefix.isEmpty(); }),
                  first([](const ListedLayer&) { return true; })}) {
        if (i >= 0)
            return i;
    }
    // With nothing readable the first layer is still named, and kvExrRead then reports why it
    // cannot be shown.
    return 0;
}

// An open file with every header checked. Exceptions escape to run().
struct OpenedExr
{
    explicit OpenedExr(QIODevice& device) : stream(device), m_device(device) { }

    bool open(const QSize& limit, KvFloatReadProblem& problem)
    {
        // This has to precede the construction of the OpenEXR file, which would otherwise act on
        // header values nobody has checked.
        if (!kvExrScanHeaders(m_device, limit, problem))
            return false;
        file = std::make_unique<Imf::MultiPartInputFile>(stream, kvExrPrepareThreads());
        for (int part = 0; part < file->parts(); ++part) {
            if (!checkHeader(file->header(part), part, limit, problem))
                return false;
        }
        layers = layersOf(*file);
        // Past this point the list has at least one entry, which defaultLayerOf and the indexing
        // in kvExrRead rely on.
        if (layers.isEmpty())
            return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("no channels"));
        defaultLayer = defaultLayerOf(layers);
        return true;
    }

    // Declared before file and so destroyed after it, because file reads through this stream.
    KvExrInputStream stream;
    std::unique_ptr<Imf::MultiPartInputFile> file;
    QList<ListedLayer> layers;
    int defaultLayer = 0;

private:
    QIODevice& m_device;
};

// The reason for an exception from OpenEXR: `part` < 0 while the headers
// are read.
QString damageReason(const OpenedExr& exr, int part)
{
    if (part < 0)
        return exr.stream.reachedEnd() ? QStringLiteral("the file ends early")
                                       : QStringLiteral("damaged header");
    return exr.stream.reachedEnd() ? QStringLiteral("the file ends early in part %1").arg(part)
                                   : QStringLiteral("damaged data in part %1").arg(part);
}

// Runs a step; OpenEXR's exceptions (std::exception in kind, but any is
// caught) become reasons.
bool run(OpenedExr& exr, const int& part, KvFloatReadProblem& problem,
         const std::function<bool()>& step)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        // Caught ahead of the catch-all, so that a lack of memory is not reported as a damaged
        // file.
        return problem.set(KvFloatReadStatus::OutOfMemory);
    } catch (...) {
        // part is a reference, so this sees the value at the time of the exception: -1 until the
        // step sets the number of the part it is reading.
        return problem.set(KvFloatReadStatus::Damaged, damageReason(exr, part));
    }
}

bool checkMagic(QIODevice& device, KvFloatReadProblem& problem)
{
    // Peeking leaves the four bytes in place for the header scan, which starts at the same
    // position.
    if (!kvIsExr(device.peek(4)))
        return problem.set(KvFloatReadStatus::Damaged, QStringLiteral("not an OpenEXR file"));
    return true;
}

} // namespace

bool kvIsExr(const QByteArray& start)
{
    // These bytes are the number 20000630 in little-endian order, the value scanBytes compares
    // with. A start shorter than four bytes gives false.
    return start.startsWith(QByteArray("\x76\x2f\x31\x01", 4));
}

bool kvExrReadInfo(QIODevice& device, const QSize& limit, KvFloatFileInfo& info,
                   KvFloatReadProblem& problem)
{
    if (!checkMagic(device, problem))
        return false;
    OpenedExr exr(device);
    // Only headers are read here, so no failure is pinned to a part's pixel data.
    const int part = -1;
    return run(exr, part, problem, [&] {
        if (!exr.open(limit, problem))
            return false;
        KvFloatFileInfo out;
        out.format = QStringLiteral("EXR");
        const Imath::Box2i& display = exr.file->header(0).displayWindow();
        // The casts lose nothing: checkHeader has held both sides to the int dimensions of limit.
        out.size = QSize(int(sideOf(display.min.x, display.max.x)),
                         int(sideOf(display.min.y, display.max.y)));
        out.parts = exr.file->parts();
        for (const ListedLayer& layer : exr.layers)
            out.layers << layer.info;
        out.defaultLayer = exr.defaultLayer;
        info = out;
        return true;
    });
}

bool kvExrRead(QIODevice& device, const QSize& limit, const QString& layerName, KvFloatImage& image,
               KvFloatReadProblem& problem)
{
    if (!checkMagic(device, problem))
        return false;
    OpenedExr exr(device);
    int part = -1;
    return run(exr, part, problem, [&] {
        if (!exr.open(limit, problem))
            return false;
        int index = exr.defaultLayer;
        // An empty name means the default layer, even if another layer's own name is empty. Where
        // names repeat, the first match wins.
        if (!layerName.isEmpty()) {
            index = -1;
            for (int i = 0; i < exr.layers.size() && index < 0; ++i) {
                if (exr.layers[i].info.name == layerName)
                    index = i;
            }
            if (index < 0)
                return problem.set(KvFloatReadStatus::NoSuchLayer,
                                   QStringLiteral("no layer '%1'").arg(layerName));
        }
        const ListedLayer& layer = exr.layers[index];
        if (!layer.info.readable && layer.deep)
            return problem.set(KvFloatReadStatus::Unsupported,
                               QStringLiteral("part %1 holds deep data, which cannot be shown")
                                   .arg(layer.info.part));
        if (!layer.info.readable)
            return problem.set(
                KvFloatReadStatus::Unsupported,
                QStringLiteral("the channels of part %1 are subsampled").arg(layer.info.part));
        // From here on an exception is reported as damage in this part; until now it counted as a
        // header failure.
        part = layer.info.part;
        KvFloatImage out;
        const bool ok = layer.plan.chroma
            ? kvExrReadChroma(exr.stream, layer.plan.prefix, out, problem)
            : kvExrReadPart(*exr.file, part, layer.plan, out, problem);
        if (!ok)
            return false;
        QStringList names;
        for (int slot = 0; slot < 4; ++slot)
            names << layer.plan.source[layer.plan.grey && slot < 3 ? 0 : slot];
        out.setChannelNames(names);
        out.setLayerName(layer.info.name);
        image = std::move(out);
        return true;
    });
}
