// The dialog side of the update pipeline: recompute the active layer, compose
// the result, load images into layers. The pixel work is the layer's and the
// composition function's; this file decides when it runs.
#include "editor/edittexturedlg.h"

#include "editor/busycursor.h"

#include <QLabel>
#include <QTabWidget>

#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editor/imagelabel.h"
#include "editor/resultspanel.h"
#include "kvcore/kvapp.h"

// Runs the dialog's update chain: an image is set on a layer, the active layer's adjustments are
// recomputed, the layers are composed, and the result goes to the Results page. Both load methods
// end in refreshActiveLayer(). Their KvUpdateSuppressor lives in an inner block that closes before
// that call, because composeResult() returns early while state.suppressUpdates is above zero.
KvEditLayer* KvEditTextureDlg::activeEditLayer() const
{
    return state.activeEditLayer();
}

KvImageFilterList& KvEditTextureDlg::activeFilterList()
{
    return state.activeLayer == SecondaryLayer ? filterList1 : filterList0;
}

void KvEditTextureDlg::recomputeActiveLayer()
{
    const KvBusyCursor busy;
    activeEditLayer()->applyAdjustments();
}

void KvEditTextureDlg::composeResult()
{
    if (state.suppressUpdates > 0)
        return;
    const KvComposedResult composed = composeLayers(state);
    // A null image leaves the last picture in place, while the size label below is updated either
    // way.
    if (!composed.image.isNull())
        displayResult(composed.image, state.resultsZoom);
    setResultSizeLabel(composed.labelSize);
}

void KvEditTextureDlg::setResultSizeLabel(const QSize& size)
{
    if (resultsPanel)
        resultsPanel->showSize(size);
}

void KvEditTextureDlg::refreshActiveLayer()
{
    recomputeActiveLayer();
    composeResult();
    // A hidden Compare page is skipped here, since viewTabChanged() redraws it when it comes to
    // the front.
    if (isComparePageShowing())
        refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::loadImageIntoLayer(const QImage* image, KvEditLayer* layer)
{
    if (!image || !layer)
        return;
    const KvBusyCursor busy;
    {
        const KvUpdateSuppressor suppress(state);
        layer->setImage(*image);
    }
    showThumbnail(layer == state.primaryLayer.get() ? 0 : 1, *image);
    refreshActiveLayer();
}

void KvEditTextureDlg::loadImageIntoActiveLayer(const QImage& image)
{
    const KvBusyCursor busy;
    {
        const KvUpdateSuppressor suppress(state);
        KvEditLayer* layer = activeEditLayer();
        layer->setImage(image);
        // Done inside the suppressor's block, so that control changes do not compose a result from
        // half-updated settings.
        syncAdjustControls(layer);
    }
    showThumbnail(state.activeLayer == SecondaryLayer ? 1 : 0, image);
    syncLevelsControls();
    refreshActiveLayer();
}
