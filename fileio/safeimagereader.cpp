// KvSafeImageReader: regular-file check, header size limit, guarded decode.
#include "fileio/safeimagereader.h"

#include "fileio/builtinimageformats.h"
#include "fileio/fileerrortext.h"
#include "fileio/icodirectory.h"
#include "fileio/imagefileend.h"
#include "fileio/imageheadersize.h"
#include "fileio/librarymessage.h"
#include "fileio/librarymessagerouting.h"
#include "fileio/libraryoutput.h"
#include "fileio/pngdecoder.h"
#include "fileio/regularfilecheck.h"
#include "fileio/tiffsamplebits.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Decoders print their own warnings ("Bogus Huffman table definition",
// "QImage: out of memory"). While this thread decodes they are collected
// here instead, and the reader reports one clear error.
thread_local QStringList* decoderMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectDecoderMessage(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (decoderMessages && type != QtFatalMsg)
        decoderMessages->append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

class DecoderMessageScope
{
public:
    DecoderMessageScope()
    {
        static std::once_flag installed;
        std::call_once(installed,
                       [] { previousHandler = qInstallMessageHandler(collectDecoderMessage); });
        m_outer = decoderMessages;
        decoderMessages = &m_messages;
    }
    ~DecoderMessageScope() { decoderMessages = m_outer; }
    DecoderMessageScope(const DecoderMessageScope&) = delete;
    DecoderMessageScope& operator=(const DecoderMessageScope&) = delete;

    bool mentions(QLatin1String text) const
    {
        for (const QString& message : m_messages) {
            if (message.contains(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
    bool mentionsOutOfMemory() const { return mentions(QLatin1String("out of memory")); }
    // libjpeg's warning for data that stops before the end-of-image marker.
    bool mentionsEarlyEnd() const { return mentions(QLatin1String("premature end")); }

private:
    QStringList m_messages;
    QStringList* m_outer = nullptr;
};

// The file opened without blocking (a FIFO swapped in after the check would
// otherwise hang the open) and checked once more on the open descriptor.
int openRegularFile(const QString& path, int& errnum)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errnum = errno;
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        errnum = 0;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Enough for the text header of a Radiance file.
constexpr int kHeadBytes = 4096;

// An opened image: a regular file or data in memory. The reader tries the
// format the extension names first and the content's after, as QImageReader
// does for a path.
class OpenedImage
{
public:
    bool open(const QString& path, QString& problem)
    {
        problem = kvRegularFileProblem(path);
        if (!problem.isEmpty())
            return false;
        int errnum = 0;
        const int fd = openRegularFile(path, errnum);
        if (fd < 0) {
            problem = errnum ? kvFileErrorText(errnum) : QStringLiteral("not a regular file");
            return false;
        }
        auto file = std::make_unique<QFile>();
        if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            problem = file->errorString();
            return false;
        }
        m_device = std::move(file);
        makeReader(QFileInfo(path).suffix().toLower().toLatin1());
        return true;
    }

    void open(const QByteArray& data, const QByteArray& format)
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        m_device = std::move(buffer);
        makeReader(format.toLower());
    }

    bool open(bool inMemory, const QString& path, const QByteArray& data, const QByteArray& format,
              QString& problem)
    {
        if (!inMemory)
            return open(path, problem);
        open(data, format);
        return true;
    }

    QImageReader& reader() { return *m_reader; }
    QIODevice& device() { return *m_device; }
    // The first bytes, for the formats whose reader does not tell the size.
    QByteArray head() const { return m_head; }

private:
    void makeReader(const QByteArray& format)
    {
        m_head = m_device->peek(kHeadBytes);
        // Qt Gui's own formats are read without asking every plug-in first.
        const bool builtin = kvIsBuiltinImageFormat(format);
        if (!format.isEmpty()
            && (builtin || QImageReader::supportedImageFormats().contains(format))) {
            m_reader = std::make_unique<QImageReader>(m_device.get(), format);
            m_reader->setAutoDetectImageFormat(!builtin);
            if (m_reader->canRead())
                return;
            m_device->seek(0);
        }
        m_reader = std::make_unique<QImageReader>(m_device.get());
    }

    std::unique_ptr<QIODevice> m_device;
    std::unique_ptr<QImageReader> m_reader;
    QByteArray m_head;
};

// The common PNG files decoded by our own decoder, from the start of the
// device; the device is left where Qt's reader had it, for any other file.
bool decodePlainPng(QIODevice& device, QImage& image)
{
    const qint64 pos = device.pos();
    if (!device.seek(0))
        return false;
    const bool decoded = kvDecodePlainPng(device, image);
    device.seek(pos);
    return decoded;
}

// A PNG's size from its header chunk: Qt's reader would ask libpng, which
// prints for itself on a damaged chunk.
QSize pngHeaderSize(const QByteArray& head)
{
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return QSize();
    const auto be32 = [&head](int at) {
        const auto* p = reinterpret_cast<const uchar*>(head.constData() + at);
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    };
    const quint32 width = be32(16);
    const quint32 height = be32(20);
    if (width - 1 >= 0x7fffffffu || height - 1 >= 0x7fffffffu)
        return QSize();
    return QSize(int(width), int(height));
}

// Whether a read of `format` holds its scope open while the decoder works:
// the decoder prints for itself, and not through a callback of ours.
bool needsOpenScope(const QByteArray& format)
{
    return kvDecoderMayPrint(format) && !kvRouteLibraryMessages(format);
}

// The header's size; a decoder that may print is heard in `output` first.
QSize claimedSize(OpenedImage& opened, KvLibraryOutputScope& output)
{
    const QByteArray format = opened.reader().format();
    if (format == "png") {
        const QSize size = pngHeaderSize(opened.head());
        if (size.isValid())
            return size;
    }
    if (needsOpenScope(format))
        output.open();
    const QSize size = opened.reader().size();
    return size.isValid() ? size : kvHeaderClaimedSize(format, opened.head());
}

// The format the file's name or the caller gives, before any decoder looks.
QByteArray namedFormat(bool inMemory, const QString& path, const QByteArray& format)
{
    return inMemory ? format.toLower() : QFileInfo(path).suffix().toLower().toLatin1();
}

// Decoders that print for themselves are heard one read at a time, from
// the first look at the file on. PNG's and TIFF's first look is at the
// signature only; our PNG decoder is quiet, and libtiff's messages can be
// routed to the reading thread once its reader is made.
void hearNamedFormat(KvLibraryOutputScope& output, const QByteArray& format)
{
    static const QByteArrayList signatureFirst = {"png", "tif", "tiff"};
    if (!signatureFirst.contains(format) && kvDecoderMayPrint(format))
        output.open();
}

void hearDecoder(KvLibraryOutputScope& output, const QByteArray& format)
{
    if (format != "png" && needsOpenScope(format))
        output.open();
}

} // namespace

KvSafeImageReader::KvSafeImageReader(const QString& path) : m_path(path) { }

KvSafeImageReader::KvSafeImageReader(const QByteArray& data, const QByteArray& format,
                                     const QString& name)
    : m_path(name), m_data(data), m_format(format), m_inMemory(true)
{
}

QSize KvSafeImageReader::headerSize()
{
    DecoderMessageScope messages;
    KvLibraryOutputScope libraryOutput;
    hearNamedFormat(libraryOutput, namedFormat(m_inMemory, m_path, m_format));
    OpenedImage opened;
    QString problem;
    if (!opened.open(m_inMemory, m_path, m_data, m_format, problem))
        return QSize();
    const QSize stored = claimedSize(opened, libraryOutput);
    opened.reader().setAutoTransform(m_autoOrient);
    const bool quarterTurn = m_autoOrient
        && (opened.reader().transformation() & QImageIOHandler::TransformationRotate90);
    return quarterTurn ? stored.transposed() : stored;
}

bool KvSafeImageReader::read(QImage& image)
{
    m_status = Ok;
    m_error.clear();
    // Readers speak up already when they look at the header.
    DecoderMessageScope messages;
    KvLibraryOutputScope libraryOutput;
    hearNamedFormat(libraryOutput, namedFormat(m_inMemory, m_path, m_format));
    OpenedImage opened;
    QString problem;
    if (!opened.open(m_inMemory, m_path, m_data, m_format, problem))
        return fail(Unreadable, problem);

    QImageReader& reader = opened.reader();
    reader.setAutoTransform(m_autoOrient);
    const QByteArray format = reader.format();
    hearDecoder(libraryOutput, format);
    QSize size = claimedSize(opened, libraryOutput);
    if (format == "ico" || format == "cur") {
        const KvIcoCheck icons = kvCheckIcoDirectory(opened.device());
        if (!icons.problem.isEmpty())
            return fail(Damaged, icons.problem);
        size = size.expandedTo(icons.largest);
    }
    const auto tooLarge = [this](const QSize& s) {
        return s.width() > m_maxSize.width() || s.height() > m_maxSize.height();
    };
    const auto tooLargeText = [this](const QSize& s) {
        return QStringLiteral("the image is %1 x %2 pixels, more than the limit of %3 x %4")
            .arg(s.width())
            .arg(s.height())
            .arg(m_maxSize.width())
            .arg(m_maxSize.height());
    };
    if (size.isValid() && tooLarge(size))
        return fail(TooLarge, tooLargeText(size));
    // Qt's TIFF reader takes up to 32-bit float samples and calls the rest damaged.
    if ((format == "tif" || format == "tiff") && kvTiffSampleBits(opened.device()) > 32)
        return fail(Damaged, QStringLiteral("64-bit samples are not supported"));
    const QString earlyEnd = QStringLiteral("the file ends early");
    if (!m_allowIncomplete && !kvImageDataEndsWhole(opened.device(), format))
        return fail(Damaged, earlyEnd);

    QImage decoded;
    bool ok = false;
    try {
        ok = format == "png" && decodePlainPng(opened.device(), decoded);
        if (!ok && needsOpenScope(format))
            libraryOutput.open();
        ok = ok || reader.read(&decoded);
    } catch (const std::bad_alloc&) {
        return fail(OutOfMemory, QString());
    }
    if (!ok || decoded.isNull()) {
        // Decoders fail quietly when their image cannot be allocated; an
        // image of the header's size that cannot be made tells that case.
        if (messages.mentionsOutOfMemory()
            || (size.isValid() && QImage(size, QImage::Format_ARGB32).isNull()))
            return fail(OutOfMemory, QString());
        if (reader.error() == QImageReader::UnsupportedFormatError)
            return fail(Damaged, QStringLiteral("not an image file of a format that can be read"));
        const QString said = kvLibraryReason(libraryOutput.close(), format);
        return fail(Damaged,
                    said.isEmpty() ? QStringLiteral("the image data is damaged or incomplete")
                                   : QStringLiteral("damaged data (%1)").arg(said));
    }
    if (!m_allowIncomplete && messages.mentionsEarlyEnd())
        return fail(Damaged, earlyEnd);
    // Formats whose header does not give the size are checked after the decode.
    if (tooLarge(decoded.size()))
        return fail(TooLarge, tooLargeText(decoded.size()));
    image = decoded;
    return true;
}

bool KvSafeImageReader::fail(Status status, const QString& reason)
{
    m_status = status;
    m_error = status == OutOfMemory ? QStringLiteral("not enough memory to read '%1'").arg(m_path)
                                    : QStringLiteral("cannot read '%1': %2").arg(m_path, reason);
    return false;
}
