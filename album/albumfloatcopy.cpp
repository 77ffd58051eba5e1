// Float copies: the EXR streamed as it is, an HDR rewritten as a float EXR.
#include "album/albumfloatcopy.h"

#include "base/floatimage.h"
#include "fileio/safefilewriter.h"
#include "floatimage/exrinput.h"
#include "floatimage/exrwriter.h"

#include <QFile>

namespace {

// Renders run to hundreds of megabytes: they are copied in pieces.
const qint64 kCopyChunk = 1 << 20;

bool isExrFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && kvIsExr(file.read(4));
}

} // namespace

bool kvCopyFileSafely(const QString& from, const QString& to, int permissions, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read '%1': %2").arg(from, in.errorString());
        return false;
    }
    KvSafeFileWriter out(to);
    if (permissions >= 0)
        out.setPermissions(permissions);
    bool ok = out.open();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("cannot read '%1': %2").arg(from, in.errorString());
            return false; // the writer cancels when it goes
        }
        ok = out.write(chunk) == chunk.size();
    }
    ok = ok && out.commit();
    if (!ok && error)
        *error = out.errorString();
    return ok;
}

bool kvWriteFloatCopy(const QString& source, const KvFloatImage& pixels, const QString& target,
                      QString* error)
{
    if (isExrFile(source))
        return kvCopyFileSafely(source, target, -1, error);
    KvExrWriter writer(target);
    writer.setPixelType(KvFloatPixelType::Float);
    if (writer.write(pixels))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}
