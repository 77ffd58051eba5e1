// KvLayerFloatSource: the float pixels an edit layer keeps beside its 8-bit
// source image, which is their mapping: which layer of the file they are,
// which mapping the source image shows, and the remapping when the layer's
// settings ask for another.
#pragma once

#include "base/floatimage.h"
#include "editing/sourcesettings.h"

#include <QImage>
#include <QSize>
#include <QString>

class KvLayerFloatSource
{
public:
    bool isNull() const { return m_image.isNull(); }
    const KvFloatImage* image() const { return isNull() ? nullptr : &m_image; }
    void reset() { m_image.reset(); }

    // Takes `image`, the file's `layer`, and maps it by default into
    // target; false (nothing taken) when the mapping fails.
    bool take(KvFloatImage&& image, const QString& layer, QImage& target);
    // Maps into target as `wanted` says, reading its layer from `file` when
    // it is another; true when target changed. What cannot be shown is not
    // kept: `wanted` then goes back to what target shows, and error() says why.
    bool follow(KvSourceSettings& wanted, const QString& file, QImage& target);

    void setReadLimit(const QSize& maxSize) { m_maxSize = maxSize; }
    void setOcioConfig(const QString& path) { m_ocioConfig = path; }
    // Empty after a mapping that was shown.
    const QString& error() const { return m_error; }

private:
    bool readLayer(const QString& file, const QString& layer);

    KvFloatImage m_image;
    QString m_layer; // the layer m_image holds, as asked for
    KvSourceSettings m_mappedWith; // the mapping the target shows
    QSize m_maxSize;
    QString m_ocioConfig;
    QString m_error;
};
