// The standard filter set that the editor keeps once per layer index:
// Blur, Soften, Sharpen, Edge Detect, Emboss, Convert To Gray, Invert Colors.
#pragma once

#include "filters/imagefilter.h"
#include "base/choice.h"

#include <memory>
#include <vector>

// An ordered list that owns its filters: destroying or clearing it deletes them.
using KvImageFilterList = std::vector<std::unique_ptr<KvImageFilter>>;

// Positions of the standard filters in a list made by createStandardFilters.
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

// The standard filters in list order: the name each filter carries, and the
// name the command line takes.
inline constexpr KvChoice kFilterChoices[] = {
    {KvFilterBlur, "Blur", "blur"},
    {KvFilterSoften, "Soften", "soften"},
    {KvFilterSharpen, "Sharpen", "sharpen"},
    {KvFilterEdgeDetect, "Edge Detect", "edge-detect"},
    {KvFilterEmboss, "Emboss", "emboss"},
    {KvFilterConvertToGray, "Convert To Gray", "gray"},
    {KvFilterInvertColors, "Invert Colors", "invert"},
};

// Makes the seven standard filters in order, each convolution filter with its
// matrix, connects every parmsChanged() to receiver's parmsChangedSlot (given
// as SLOT(name()); no connection when either is null) and appends them to list.
// Each call makes new objects, so the lists of two layers share nothing.
void createStandardFilters(KvImageFilterList& list, QObject* receiver,
                           const char* parmsChangedSlot);

// The filter at pos, or null for a position outside the list.
KvImageFilter* filterAtPosition(const KvImageFilterList& list, int pos);
