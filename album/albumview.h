// How the album shows its float entries: the host's display settings and
// layer, given to the model as data. An entry made from a float file keeps
// the float data in its copy; its 8-bit image and thumbnail are that data
// shown through these settings, and follow them. Safe from any thread.
#pragma once

#include "base/floatimage.h"
#include "base/viewsettings.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

#include <memory>

class KvDisplayMapping;

class KvAlbumView
{
public:
    KvAlbumView();
    ~KvAlbumView();
    KvAlbumView(const KvAlbumView&) = delete;
    KvAlbumView& operator=(const KvAlbumView&) = delete;

    // The settings and the layer (empty: the default layer) entries are
    // shown through, with the OpenColorIO config a preference names (empty:
    // $OCIO's); true when any changed.
    bool set(const KvViewSettings& settings, const QString& layer,
             const QString& ocioConfigPath = QString());
    KvViewSettings settings() const;
    QString layer() const;

    // `image` through the current settings, as ARGB32; null when it is.
    QImage shown(const KvFloatImage& image) const;
    // Reads the float file `path` (an entry's copy, within the reader's own
    // limit) and shows it; false, with why in `error`.
    bool readShown(const QString& path, QImage& image, QString* error = nullptr) const;

    // Reads `layer` of a float file, or its default layer when it has no
    // such layer (an HDR file, an EXR without it).
    static bool readLayer(const QString& path, const QString& layer, const QSize& maxSize,
                          KvFloatImage& image, QString* error);
    // The float thumbnail of `layer` of an entry's file, fitted into w by h;
    // null when the file does not read.
    static KvFloatImage readThumbnail(const QString& path, const QString& layer, int w, int h);
    // `image` fitted into w by h, keeping its shape, nearest pixels (as the
    // 8-bit thumbnails are made).
    static KvFloatImage thumbnailOf(const KvFloatImage& image, int w, int h);
    // Float entries' copies are EXR files.
    static bool isFloatEntryFile(const QString& path);

private:
    mutable QMutex m_mutex;
    std::shared_ptr<const KvDisplayMapping> m_transform;
    QString m_ocioConfigPath;
    QString m_layer;
};
