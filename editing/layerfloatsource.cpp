// KvLayerFloatSource: reading the layer asked for and mapping it.
#include "editing/layerfloatsource.h"

#include "editing/floatsource.h"
#include "floatimage/floatimagereader.h"

bool KvLayerFloatSource::take(KvFloatImage&& image, const QString& layer, QImage& target)
{
    const KvSourceSettings defaults;
    QImage mapped;
    if (!kvMapFloatSource(image, defaults, m_ocioConfig, mapped, &m_error))
        return false;
    m_image = std::move(image);
    m_layer = layer;
    m_mappedWith = defaults;
    target = std::move(mapped);
    return true;
}

bool KvLayerFloatSource::readLayer(const QString& file, const QString& layer)
{
    const QSize limit = m_maxSize.isValid()
        ? m_maxSize
        : QSize(KvFloatImageReader::defaultMaxSide, KvFloatImageReader::defaultMaxSide);
    // The layer shown goes first: one float image held at a time.
    m_image.reset();
    KvFloatImage image;
    if (!kvReadFloatSource(file, layer, limit, image, &m_error)) {
        // Back to the one shown, so that the source stays whole.
        kvReadFloatSource(file, m_layer, limit, m_image, nullptr);
        return false;
    }
    m_image = std::move(image);
    m_layer = layer;
    return true;
}

bool KvLayerFloatSource::follow(KvSourceSettings& wanted, const QString& file, QImage& target)
{
    if (isNull() || (wanted == m_mappedWith && wanted.layer == m_layer))
        return false;
    m_error.clear();
    if ((wanted.layer != m_layer && !readLayer(file, wanted.layer))
        || !kvMapFloatSource(m_image, wanted, m_ocioConfig, target, &m_error)) {
        wanted = m_mappedWith;
        wanted.layer = m_layer;
        return false;
    }
    m_mappedWith = wanted;
    return true;
}
