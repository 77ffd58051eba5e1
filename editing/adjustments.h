// The registry of adjustments, in stage order: the source mapping (shown on
// the Image Source box), then the tabs Color, Brightness, Filters, Levels,
// Orientation. Looks, the command line, its help and the
// editor's pages all walk it.
#pragma once

#include "editing/adjustment.h"

class KvAdjustmentList
{
public:
    const KvAdjustment* const* begin() const;
    const KvAdjustment* const* end() const;
    int size() const;
};

KvAdjustmentList adjustments();
// The adjustment of the tab at index (those with a tab, in order), or null
// outside the tabs.
const KvAdjustment* adjustmentAt(int index);
const KvAdjustment* adjustmentById(const char* id);

// The adjustment's settings back to their defaults (Reset Current Tab).
void resetAdjustment(const KvAdjustment& adjustment, KvLayerSettings& settings);
