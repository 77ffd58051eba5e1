// KvEditorSession: what the editor's controllers share: the editing state,
// each layer index's filter objects, and the signals by which one controller's
// change reaches the others.
#pragma once

#include "editing/editorstate.h"
#include "filters/standardfilters.h"

#include <QObject>

class KvEditLayer;

class KvEditorSession : public QObject
{
    Q_OBJECT
public:
    // Its layers start from the editor's preferences.
    KvEditorSession();

    // The layer the adjustment tabs act on: Secondary for 1, else Primary.
    KvEditLayer* activeEditLayer() const { return state.activeEditLayer(); }
    KvImageFilterList& activeFilterList();
    // Layer index 1 is the Secondary, any other the Primary.
    KvEditLayer* layer(int layerIndex) const;

    // The active layer's settings changed: recompute it, then the result (and
    // the Compare page when it shows).
    void refreshActiveLayer();
    // As above, the Compare page included whether it shows or not.
    void refreshEditor();
    // The active layer's settings were replaced at once: every adjustment
    // control is to show them.
    void showActiveSettings() { emit settingsReplaced(); }
    // The active layer's levels or histogram changed behind the Levels page.
    void showActiveLevels() { emit levelsReplaced(); }
    // The layers swapped places: views of a layer's image follow the layer.
    void noteLayersSwapped() { emit layersSwapped(); }
    // Both layers take the preferences for new layers anew (one changed).
    void applyNewLayerPreferences();

    // One filter list per layer index; each owns its filters. Declared
    // before the state so that the layers go first when the editor dies.
    KvImageFilterList filterList0;
    KvImageFilterList filterList1;
    // Layers, result image, blend settings, Compare choices, zooms and the
    // update-suppression counter.
    KvEditorState state;

signals:
    // The layers changed: the result is to be composed and shown anew, and
    // the Compare page too when compareToo or when it shows.
    void resultStale(bool compareToo);
    void settingsReplaced();
    void levelsReplaced();
    void layersSwapped();

private:
    void recomputeActiveLayer();
};
