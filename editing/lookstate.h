// A look taken from an editor state and a look written into one: the one
// road by which the editor's "Load Look…" and kvedit set up their layers,
// so both give the same result to the bit.
#pragma once

#include "editing/lookpreset.h"
#include "filters/standardfilters.h"

class KvEditLayer;
class KvEditorState;

// The settings of a layer and of its filter; none for a layer shown as
// loaded (no stage has run on it since its image came in).
std::optional<KvLookLayer> lookOfLayer(const KvEditLayer& layer);
KvLook lookOfState(const KvEditorState& state);

// Writes the look layer into the layer, the chosen filter of `filters` set
// up with the look's options, the source histogram recomputed for the
// levels type, and recomputes the layer. No look layer: the layer goes
// back to its image as loaded, with default settings and no change pending.
void applyLookLayer(const std::optional<KvLookLayer>& look, KvEditLayer& layer,
                    const KvImageFilterList& filters);
// Both layers, each with the filter list of its layer index, the blend and
// the active layer.
void applyLookToState(const KvLook& look, KvEditorState& state,
                      const KvImageFilterList& primaryFilters,
                      const KvImageFilterList& secondaryFilters);
