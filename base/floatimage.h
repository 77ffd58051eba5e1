// KvFloatImage: a scene-linear RGBA image, 32-bit float per channel, with
// the names of the channels it was made from and the layer it came from.
// Header-only and free of any file library, so that pixel kernels can use
// it without linking a decoder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// A plain view of float RGBA pixels for kernels: row y starts at
// data + y * stride floats; each pixel is four floats, R, G, B, A.
struct KvFloatPixels
{
    const float* data = nullptr;
    int width = 0;
    int height = 0;
    qint64 stride = 0; // floats from one row to the next

    const float* row(int y) const { return data + y * stride; }
};

class KvFloatImage
{
public:
    static constexpr int kChannels = 4;
    static constexpr int kBytesPerPixel = kChannels * int(sizeof(float));

    KvFloatImage() = default;

    // Makes a width x height image of transparent black in one allocation;
    // false (and a null image) when the sides are not positive or the memory
    // cannot be had.
    bool allocate(int width, int height)
    {
        reset();
        if (width <= 0 || height <= 0)
            return false;
        const quint64 floats = quint64(width) * quint64(height) * kChannels;
        if (floats > quint64(PTRDIFF_MAX) / sizeof(float))
            return false;
        // calloc: fresh pages from the system are zero already, so a large
        // image costs nothing until its rows are written.
        float* data = static_cast<float*>(std::calloc(size_t(floats), sizeof(float)));
        if (!data)
            return false;
        m_data.reset(data);
        m_width = width;
        m_height = height;
        return true;
    }
    void reset()
    {
        m_data.reset();
        m_width = 0;
        m_height = 0;
    }

    bool isNull() const { return !m_data; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    qint64 stride() const { return qint64(m_width) * kChannels; }
    qint64 byteCount() const { return qint64(m_width) * m_height * kBytesPerPixel; }

    float* scanLine(int y) { return m_data.get() + y * stride(); }
    const float* constScanLine(int y) const { return m_data.get() + y * stride(); }
    float* pixel(int x, int y) { return scanLine(y) + qint64(x) * kChannels; }
    const float* constPixel(int x, int y) const { return constScanLine(y) + qint64(x) * kChannels; }

    KvFloatPixels pixels() const { return {m_data.get(), m_width, m_height, stride()}; }

    // The file channels that filled R, G, B and A, in that order; an empty
    // name where the channel was filled in (an alpha of 1), the same name
    // more than once for a grey layer. {"R", "G", "B", "A"} unless set.
    QStringList channelNames() const { return m_channelNames; }
    void setChannelNames(const QStringList& names) { m_channelNames = names; }
    // The layer of the file the pixels came from, as the reader lists it
    // (empty for a single-part file's plain R, G, B, A).
    QString layerName() const { return m_layerName; }
    void setLayerName(const QString& name) { m_layerName = name; }

    // A copy with pixels of its own; null when the memory cannot be had.
    KvFloatImage copy() const
    {
        KvFloatImage out;
        if (isNull() || !out.allocate(m_width, m_height))
            return out;
        std::memcpy(out.m_data.get(), m_data.get(), size_t(byteCount()));
        out.m_channelNames = m_channelNames;
        out.m_layerName = m_layerName;
        return out;
    }

private:
    struct Free
    {
        void operator()(float* p) const { std::free(p); }
    };
    // Move-only: a 4K render is 130 MB, so a copy is asked for by name.
    std::unique_ptr<float[], Free> m_data;
    int m_width = 0;
    int m_height = 0;
    QStringList m_channelNames{QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"),
                               QStringLiteral("A")};
    QString m_layerName;
};
