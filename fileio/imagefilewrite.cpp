// kvWriteImageFile: QImageWriter on a KvSafeFileWriter.
#include "fileio/imagefilewrite.h"

#include "fileio/safefilewriter.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <new>

namespace {

// Qt's icon writer scales anything larger down to 256 pixels without a word.
constexpr int kIconMaxSide = 256;

QString formatProblem(const QImage& image, const QByteArray& format)
{
    if ((format == "ico" || format == "cur")
        && (image.width() > kIconMaxSide || image.height() > kIconMaxSide))
        return QStringLiteral("an icon can be at most %1 x %1 pixels; the image is %2 x %3")
            .arg(kIconMaxSide)
            .arg(image.width())
            .arg(image.height());
    return QString();
}

} // namespace

bool kvWriteImageFile(const QString& path, const QImage& image, const QByteArray& format,
                      int quality, QString* error, int permissions)
{
    const QString problem = formatProblem(image, format.toLower());
    if (!problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot write '%1': %2").arg(path, problem);
        return false;
    }
    KvSafeFileWriter file(path);
    file.setPermissions(permissions);
    QString reason;
    if (file.open()) {
        QImageWriter writer(&file, format);
        writer.setQuality(quality);
        bool written = false;
        try {
            written = writer.write(image);
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("cannot write '%1': not enough memory").arg(path);
        }
        // A failed device write is the real reason; the writer only saw -1.
        if (written && file.commit())
            return true;
        if (reason.isEmpty() && !file.failed())
            reason = QStringLiteral("cannot write '%1': %2").arg(path, writer.errorString());
        file.cancelWriting();
    }
    if (reason.isEmpty())
        reason = file.errorString();
    if (error)
        *error = reason;
    return false;
}

QByteArray kvImageFormatForPath(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}
