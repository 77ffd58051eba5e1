// KvEditorSession: the recompute that ends nearly every edit. The pixel work
// is the layer's; the session decides when it runs and who hears of it.
#include "editor/editorsession.h"

#include "editing/editlayer.h"
#include "editor/busycursor.h"
#include "editor/editorpreferences.h"

KvEditorSession::KvEditorSession()
{
    applyNewLayerPreferences();
}

void KvEditorSession::applyNewLayerPreferences()
{
    const int range = KvEditorPreferences::newLayerLevelsRange();
    state.primaryLayer->setStartLevelsRange(range);
    state.secondaryLayer->setStartLevelsRange(range);
}

KvImageFilterList& KvEditorSession::activeFilterList()
{
    return state.activeLayer == SecondaryLayer ? filterList1 : filterList0;
}

KvEditLayer* KvEditorSession::layer(int layerIndex) const
{
    return layerIndex == SecondaryLayer ? state.secondaryLayer.get() : state.primaryLayer.get();
}

void KvEditorSession::recomputeActiveLayer()
{
    const KvBusyCursor busy;
    activeEditLayer()->applyAdjustments();
}

void KvEditorSession::refreshActiveLayer()
{
    recomputeActiveLayer();
    emit resultStale(false);
}

void KvEditorSession::refreshEditor()
{
    recomputeActiveLayer();
    emit resultStale(true);
}
