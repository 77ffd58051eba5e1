// Float entries shown: one view transform for every entry, rebuilt when the
// settings change; reading falls back to the default layer.
#include "album/albumview.h"

#include "floatimage/floatimagereader.h"
#include "ocio/displaymapping.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Entry copies were checked against the album's limit when they came; any
// later, lower limit does not lock them out.
const QSize kEntryMaxSize(KvFloatImageReader::defaultMaxSide, KvFloatImageReader::defaultMaxSide);

} // namespace

// Not make_shared: its type tag is a unique symbol that would pin the plug-in
// in memory at unload.
KvAlbumView::KvAlbumView() : m_transform(new KvDisplayMapping) { }

KvAlbumView::~KvAlbumView() = default;

// Returns false and leaves everything as it is when nothing changed. The comparison uses the
// clamped settings, so an out-of-range request that clamps to the current values counts as no
// change. A new layer alone keeps the existing transform, since the transform depends on the
// settings and the config path but not on the layer.
bool KvAlbumView::set(const KvViewSettings& settings, const QString& layer,
                      const QString& ocioConfigPath)
{
    const KvViewSettings clamped = settings.clamped();
    QMutexLocker lock(&m_mutex);
    const bool sameMapping = m_transform->settings() == clamped
        && m_ocioConfigPath == ocioConfigPath;
    if (sameMapping && m_layer == layer)
        return false;
    if (!sameMapping) {
        lock.unlock();
        // Built outside the lock: it takes about a millisecond.
        std::shared_ptr<const KvDisplayMapping> transform(
            new KvDisplayMapping(clamped, ocioConfigPath));
        // When two threads build at once, the one that relocks last wins. Transform, config path
        // and layer are written under this one hold of the lock, so the three stay from the same
        // call.
        lock.relock();
        m_transform = std::move(transform);
        m_ocioConfigPath = ocioConfigPath;
    }
    m_layer = layer;
    return true;
}

KvViewSettings KvAlbumView::settings() const
{
    QMutexLocker lock(&m_mutex);
    return m_transform->settings();
}

QString KvAlbumView::layer() const
{
    QMutexLocker lock(&m_mutex);
    return m_layer;
}

// Copies the shared pointer under the lock and converts after releasing it. A long conversion then
// holds up neither set() nor other readers, and the copy keeps its transform alive even if set()
// replaces the member meanwhile.
QImage KvAlbumView::shown(const KvFloatImage& image) const
{
    if (image.isNull())
        return QImage();
    std::shared_ptr<const KvDisplayMapping> transform;
    {
        QMutexLocker lock(&m_mutex);
        transform = m_transform;
    }
    return transform->applied(image.pixels());
}

// `image` is assigned only once both the read and the conversion have succeeded, so on failure the
// caller keeps what it had.
bool KvAlbumView::readShown(const QString& path, QImage& image, QString* error) const
{
    KvFloatImage pixels;
    if (!readLayer(path, layer(), kEntryMaxSize, pixels, error))
        return false;
    QImage out = shown(pixels);
    if (out.isNull()) {
        if (error)
            *error = QStringLiteral("not enough memory to show '%1'").arg(path);
        return false;
    }
    image = out;
    return true;
}

KvFloatImage KvAlbumView::readThumbnail(const QString& path, const QString& layer, int w, int h)
{
    KvFloatImage pixels;
    if (!readLayer(path, layer, kEntryMaxSize, pixels, nullptr))
        return KvFloatImage();
    return thumbnailOf(pixels, w, h);
}

bool KvAlbumView::readLayer(const QString& path, const QString& layer, const QSize& maxSize,
                            KvFloatImage& image, QString* error)
{
    KvFloatImageReader reader(path);
    reader.setMaxSize(maxSize);
    KvFloatFileInfo info;
    // An empty layer skips the header read. A named one is looked up first, and if the header
    // fails or lacks the name, the read below still runs with the default layer, so its error is
    // the one reported.
    const bool known = layer.isEmpty() || (reader.readInfo(info) && info.layer(layer));
    if (reader.read(image, known ? layer : QString()))
        return true;
    if (error)
        *error = reader.errorString();
    return false;
}

KvFloatImage KvAlbumView::thumbnailOf(const KvFloatImage& image, int w, int h)
{
    KvFloatImage out;
    if (image.isNull() || w <= 0 || h <= 0)
        return out;
    // A 5000 by 10 image in a 100 by 100 box scales to 100 by 0, which expandedTo raises to 100 by
    // 1, so a very thin image still gets a thumbnail.
    const QSize fitted = QSize(image.width(), image.height())
                             .scaled(w, h, Qt::KeepAspectRatio)
                             .expandedTo(QSize(1, 1));
    if (!out.allocate(fitted.width(), fitted.height()))
        return out;
    // The centre of each thumbnail pixel picks its source pixel.
    for (int y = 0; y < out.height(); ++y) {
        // With 10 source rows and 4 thumbnail rows this picks rows 1, 3, 6 and 8. The product is
        // taken in 64 bits because row number times height can pass the range of int.
        const int sy = std::min(image.height() - 1,
                                int((qint64(2 * y + 1) * image.height()) / (2 * out.height())));
        float* row = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int sx = std::min(image.width() - 1,
                                    int((qint64(2 * x + 1) * image.width()) / (2 * out.width())));
            std::copy_n(image.constPixel(sx, sy), KvFloatImage::kChannels,
                        row + qint64(x) * KvFloatImage::kChannels);
        }
    }
    out.setChannelNames(image.channelNames());
    out.setLayerName(image.layerName());
    return out;
}

// Judges by the name alone without opening the file: "a.EXR" counts, "a.exr.tmp" does not.
bool KvAlbumView::isFloatEntryFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("exr"), Qt::CaseInsensitive) == 0;
}
