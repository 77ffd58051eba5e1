// Reading a look off the editor's layers and writing one into them.
#include "editing/lookstate.h"

#include "editing/editlayer.h"
#include "editing/editorstate.h"

std::optional<KvLookLayer> lookOfLayer(const KvEditLayer& layer)
{
    if (layer.isShownAsLoaded())
        return std::nullopt;
    KvLookLayer look;
    look.settings = layer.settings();
    look.filter = KvFilterSettings::of(layer.filter());
    return look;
}

KvLook lookOfState(const KvEditorState& state)
{
    KvLook look;
    look.primary = lookOfLayer(*state.primaryLayer);
    look.secondary = lookOfLayer(*state.secondaryLayer);
    look.blend = state.blend;
    look.activeLayer = state.activeLayer == SecondaryLayer ? SecondaryLayer : PrimaryLayer;
    return look;
}

void applyLookLayer(const std::optional<KvLookLayer>& look, KvEditLayer& layer,
                    const KvImageFilterList& filters)
{
    if (!look) {
        if (layer.isShownAsLoaded() && layer.changeCount() <= 0)
            return;
        if (layer.floatImage()) {
            layer.showFloatAsLoaded();
        } else {
            // The same image from the same file, as it was loaded.
            const QString file = layer.sourceFile();
            layer.setImage(QImage(*layer.sourceImage()));
            layer.setSourceFile(file);
        }
        return;
    }
    layer.setSettings(look->settings);
    KvImageFilter* filter = filterAtPosition(filters, look->settings.filterPos);
    // Its options as its panel would set them, then the layer's choice.
    look->filter.applyTo(filter);
    layer.setFilter(filter, filter ? look->settings.filterPos : -1);
    // As a choice of type on the Levels tab does; a source histogram of that
    // type is not computed again.
    if (layer.histogramType() != layer.levelType())
        layer.computeHistograms();
    layer.applyAdjustments();
}

void applyLookToState(const KvLook& look, KvEditorState& state,
                      const KvImageFilterList& primaryFilters,
                      const KvImageFilterList& secondaryFilters)
{
    state.activeLayer = look.activeLayer;
    state.blend = look.blend;
    applyLookLayer(look.primary, *state.primaryLayer, primaryFilters);
    applyLookLayer(look.secondary, *state.secondaryLayer, secondaryFilters);
}
