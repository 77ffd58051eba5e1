// KvFloatImageReader: the regular-file check, the format by its magic, and
// the error texts; the formats' own readers do the rest.
#include "floatimage/floatimagereader.h"

#include "fileio/regularfilecheck.h"
#include "floatimage/exrinput.h"
#include "floatimage/hdrinput.h"

#include <QBuffer>
#include <QFile>

#include <memory>

// Reads the description or the pixels of a float image from a path or from bytes in memory, both
// through run. That opens a device, picks the format from the first bytes and calls the step
// passed by readInfo or read. A failing step leaves its reason in m_problem, which finish turns
// into the error text. Each run resets the problem and opens a new device, so one reader can serve
// several calls.
KvFloatImageReader::KvFloatImageReader(const QString& path) : m_path(path) { }

KvFloatImageReader::KvFloatImageReader(const QByteArray& data, const QString& name)
    : m_path(name), m_data(data), m_inMemory(true)
{
}

bool KvFloatImageReader::isFloatImage(const QByteArray& start)
{
    return kvIsExr(start) || kvIsHdr(start);
}

bool KvFloatImageReader::isFloatImageFile(const QString& path)
{
    // The check comes before the open, because opening a named pipe, for one, can block.
    if (!kvRegularFileProblem(path).isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isFloatImage(file.read(4));
}

bool KvFloatImageReader::run(const std::function<bool(QIODevice&, Format)>& step)
{
    m_problem = KvFloatReadProblem();
    std::unique_ptr<QIODevice> device;
    if (m_inMemory) {
        // QBuffer works on m_data itself without a copy; the member outlives the device, which is
        // local to this call.
        device = std::make_unique<QBuffer>(&m_data);
    } else {
        const QString problem = kvRegularFileProblem(m_path);
        // set records the reason and returns false, which finish passes on to the caller.
        if (!problem.isEmpty())
            return finish(m_problem.set(KvFloatReadStatus::Unreadable, problem));
        device = std::make_unique<QFile>(m_path);
    }
    if (!device->open(QIODevice::ReadOnly))
        return finish(m_problem.set(KvFloatReadStatus::Unreadable, device->errorString()));
    // peek leaves the position at the start, so the format's reader still sees the magic.
    const QByteArray start = device->peek(4);
    const Format format = kvIsExr(start) ? Format::Exr
        : kvIsHdr(start)                 ? Format::Hdr
                                         : Format::Unknown;
    if (format == Format::Unknown)
        return finish(m_problem.set(KvFloatReadStatus::Damaged,
                                    QStringLiteral("not an EXR or Radiance HDR file")));
    return finish(step(*device, format));
}

bool KvFloatImageReader::finish(bool ok)
{
    if (ok) {
        // Clears whatever a successful step may have noted, so that status() is Ok.
        m_problem = KvFloatReadProblem();
        m_error.clear();
    } else if (m_problem.status == KvFloatReadStatus::OutOfMemory) {
        m_error = QStringLiteral("not enough memory to read '%1'").arg(m_path);
    } else {
        m_error = QStringLiteral("cannot read '%1': %2").arg(m_path, m_problem.reason);
    }
    return ok;
}

bool KvFloatImageReader::readInfo(KvFloatFileInfo& info)
{
    return run([&](QIODevice& device, Format format) {
        if (format == Format::Exr)
            return kvExrReadInfo(device, m_maxSize, info, m_problem);
        QSize size;
        if (!kvHdrReadSize(device, m_maxSize, size, m_problem))
            return false;
        // An HDR file has no layers of its own, so one unnamed layer with three float channels is
        // made up; it is layer 0, the default. The caller's info is assigned only after the size
        // was read.
        KvFloatFileInfo out;
        out.format = QStringLiteral("HDR");
        out.size = size;
        KvFloatLayerInfo layer;
        for (const char* name : {"R", "G", "B"})
            layer.channels << KvFloatChannelInfo{QLatin1String(name), KvFloatPixelType::Float};
        out.layers << layer;
        info = out;
        return true;
    });
}

bool KvFloatImageReader::read(KvFloatImage& image, const QString& layer)
{
    return run([&](QIODevice& device, Format format) {
        if (format == Format::Exr)
            return kvExrRead(device, m_maxSize, layer, image, m_problem);
        // Matches what readInfo lists for HDR: the single layer answers to the empty name alone.
        if (!layer.isEmpty())
            return m_problem.set(KvFloatReadStatus::NoSuchLayer,
                                 QStringLiteral("no layer '%1'").arg(layer));
        return kvHdrRead(device, m_maxSize, image, m_problem);
    });
}
