// The dialog side of the update pipeline: recompute the active layer, compose
// the result, load images into layers.
#include "editor/edittexturedlg.h"

#include "editor/editlayer.h"

KvEditLayer* KvEditTextureDlg::activeEditLayer() const
{
    return state.activeEditLayer();
}

KvImageFilterList& KvEditTextureDlg::activeFilterList()
{
    return state.activeLayer == 1 ? filterList1 : filterList0;
}

void KvEditTextureDlg::recomputeActiveLayer() {}
void KvEditTextureDlg::composeResult() {}
void KvEditTextureDlg::refreshActiveLayer() {}
void KvEditTextureDlg::loadImageIntoLayer(const QImage*, KvEditLayer*) {}
void KvEditTextureDlg::loadImageIntoActiveLayer(const QImage&) {}
