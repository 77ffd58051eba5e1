// What a float image file holds: its size, its parts and layers, and the
// channels of each layer with their pixel types.
#pragma once

#include <QList>
#include <QSize>
#include <QString>

enum class KvFloatPixelType { Uint, Half, Float };

// "uint", "half", "float".
QString kvFloatPixelTypeName(KvFloatPixelType type);

struct KvFloatChannelInfo
{
    QString name; // as the file names it: "R", "diffuse.G"
    KvFloatPixelType type = KvFloatPixelType::Half;
};

struct KvFloatLayerInfo
{
    // "" for a single-part file's plain R, G, B, A; a channel prefix
    // ("diffuse"), or the part's name in a multi-part file.
    QString name;
    int part = 0;
    QList<KvFloatChannelInfo> channels;
    // Deep or subsampled data is listed but cannot be read.
    bool readable = true;
};

struct KvFloatFileInfo
{
    QString format; // "EXR", "HDR"
    QSize size; // the display window
    int parts = 1;
    QList<KvFloatLayerInfo> layers;
    int defaultLayer = 0; // index into layers

    // The pixel type of the default layer's first channel.
    KvFloatPixelType pixelType() const;
    // The layer called `name`, or null; "" finds the default layer.
    const KvFloatLayerInfo* layer(const QString& name) const;
    // One line per layer: "diffuse (part 0): diffuse.R half, diffuse.G half".
    QString listing() const;
};
