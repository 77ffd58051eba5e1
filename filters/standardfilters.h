// The standard filter set that the editor keeps once per layer index:
// Blur, Soften, Sharpen, Edge Detect, Emboss, Convert To Gray, Invert Colors.
#pragma once

#include "filters/imagefilter.h"

#include <memory>
#include <vector>

// An ordered list that owns its filters: destroying or clearing it deletes them.
using KvImageFilterList = std::vector<std::unique_ptr<KvImageFilter>>;

// Positions of the standard filters in a layer's filter list.
enum KvStandardFilterPos {
    KvFilterBlur = 0,
    KvFilterSoften = 1,
    KvFilterSharpen = 2,
    KvFilterEdgeDetect = 3,
    KvFilterEmboss = 4,
    KvFilterConvertToGray = 5,
    KvFilterInvertColors = 6,
    KvStandardFilterCount = 7
};

// The filter at pos, or null for a position outside the list.
KvImageFilter* filterAtPosition(const KvImageFilterList& list, int pos);
