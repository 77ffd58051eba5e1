// KvStage: what one adjustment's stage of a layer's chain works on. The
// stages run in registry order; the first (Color's) reads the source and
// writes every word of the adjusted image, each later one rewrites the
// adjusted image in place.
#pragma once

class KvHistogramData;
class KvImageFilter;
class QImage;
struct KvLayerSettings;

struct KvStage
{
    const QImage& source;
    QImage& adjusted;
    const KvLayerSettings& settings;
    // The layer's filter, or null; it belongs to the editor's filter list.
    KvImageFilter* filter;
    // The histogram of the source for the levels type, and the two that
    // the Levels graph shows, rebuilt by the levels stage.
    const KvHistogramData& sourceHistogram;
    KvHistogramData& levelsHistogram;
    KvHistogramData& displayHistogram;
    // Every alpha byte of the source is 255.
    bool sourceOpaque;
};
