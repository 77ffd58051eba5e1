// Float file information: pixel type names, layer look-up, the listing.
#include "floatimage/floatfileinfo.h"

#include <QStringList>

// Answers questions about a float file's layer list: the pixel type that stands for the file, a
// layer by its name, and a printable listing. The default layer is an index that may be out of
// range, so the look-ups test it before use.
QString kvFloatPixelTypeName(KvFloatPixelType type)
{
    switch (type) {
    case KvFloatPixelType::Uint:
        return QStringLiteral("uint");
    case KvFloatPixelType::Float:
        return QStringLiteral("float");
    case KvFloatPixelType::Half:
        break;
    }
    return QStringLiteral("half");
}

KvFloatPixelType KvFloatFileInfo::pixelType() const
{
    // The range test must come before the indexing. Without a usable default layer the answer is
    // Float.
    if (defaultLayer < 0 || defaultLayer >= layers.size()
        || layers[defaultLayer].channels.isEmpty())
        return KvFloatPixelType::Float;
    return layers[defaultLayer].channels.first().type;
}

const KvFloatLayerInfo* KvFloatFileInfo::layer(const QString& name) const
{
    // The result points into layers and is invalid once that list changes.
    if (name.isEmpty())
        return defaultLayer >= 0 && defaultLayer < layers.size() ? &layers[defaultLayer] : nullptr;
    for (const KvFloatLayerInfo& l : layers) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

QString KvFloatFileInfo::listing() const
{
    QStringList lines;
    for (int i = 0; i < layers.size(); ++i) {
        const KvFloatLayerInfo& l = layers[i];
        QStringList channels;
        for (const KvFloatChannelInfo& c : l.channels)
            channels << c.name + QLatin1Char(' ') + kvFloatPixelTypeName(c.type);
        // The name and the mark are independent: an unnamed default layer reads "(default) (part
        // 0, default): R half".
        QString line = (l.name.isEmpty() ? QStringLiteral("(default)") : l.name)
            + QStringLiteral(" (part %1").arg(l.part)
            + (i == defaultLayer ? QStringLiteral(", default") : QString())
            + (l.readable ? QString() : QStringLiteral(", cannot be read")) + QStringLiteral("): ")
            + channels.join(QStringLiteral(", "));
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
