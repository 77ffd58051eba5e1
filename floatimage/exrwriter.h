// KvExrWriter: writes float images as the layers of one EXR file, through
// a temporary file renamed over the target, so that the file appears whole
// or not at all.
#pragma once

#include "base/floatimage.h"
#include "floatimage/floatfileinfo.h"

#include <QList>
#include <QString>

struct KvExrLayerOut
{
    // "" for the plain R, G, B, A; otherwise the channels' prefix.
    QString name;
    const KvFloatImage* image = nullptr;
};

class KvExrWriter
{
public:
    explicit KvExrWriter(const QString& path) : m_path(path) { }

    // The pixel type of every channel written (half unless set).
    void setPixelType(KvFloatPixelType type) { m_type = type; }

    // One part, scanlines, ZIP compressed. Each layer writes the channels
    // its image names (channelNames(): the last part of each name, a grey
    // layer's once, none where a name is empty) under the layer's prefix.
    // The images must be of one size and the channel names unique.
    bool write(const QList<KvExrLayerOut>& layers);
    bool write(const KvFloatImage& image) { return write({{QString(), &image}}); }

    // "cannot write 'FILE': REASON"; empty after success.
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);

    QString m_path;
    KvFloatPixelType m_type = KvFloatPixelType::Half;
    QString m_error;
};
