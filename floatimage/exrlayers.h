// How the channels of one EXR part group into layers, and which channel of
// a layer fills R, G, B and A of a float image. No OpenEXR types here.
#pragma once

#include "floatimage/floatfileinfo.h"

#include <QList>
#include <QString>

struct KvExrChannel
{
    QString name;
    KvFloatPixelType type = KvFloatPixelType::Half;
    bool subsampled = false;
};

struct KvExrLayerPlan
{
    QString prefix; // the channel names' common start without its dot
    QList<KvExrChannel> channels;
    // The channel that fills R, G, B, A; empty where it is filled in (0 for
    // a colour, 1 for alpha). A grey layer fills R only and copies it.
    QString source[4];
    bool grey = false;
    // Luminance and chroma (Y, RY, BY): read through the RGBA interface.
    bool chroma = false;
    // A channel the plan reads is subsampled (only chroma may be).
    bool subsampled = false;
    // Plain R, G and B, no prefix.
    bool isDefaultCandidate() const;
};

// Channels grouped by the part before their last dot, in the order the
// names sort; a name without a dot belongs to the layer without a prefix.
QList<KvExrLayerPlan> kvExrLayerPlans(const QList<KvExrChannel>& channels);

// The name a layer is listed under: its prefix; in a multi-part file the
// part's name stands before it (or for it) unless the prefix starts with it.
QString kvExrLayerName(const QString& prefix, const QString& partName, bool multiPart);
