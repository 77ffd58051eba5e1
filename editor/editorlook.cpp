// The editor's side of looks: a look written into both layers and the blend,
// with every control brought in line and one refresh at the end.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editing/lookstate.h"
#include "editor/blendpanel.h"
#include "editor/busycursor.h"
#include "editor/imagesourcepanel.h"

#include <QAbstractButton>
#include <QButtonGroup>

void KvEditTextureDlg::syncBlendControls()
{
    const KvUpdateSuppressor suppress(state);
    // The sliders' own slots write back the very values they are given.
    const KvBlendSettings blend = state.blend;
    if (blendPanel)
        blendPanel->showSettings(blend);
    state.blend = blend;
}

void KvEditTextureDlg::applyLook(const KvLook& look)
{
    const KvBusyCursor busy;
    {
        const KvUpdateSuppressor suppress(state);
        applyLookToState(look, state, filterList0, filterList1);
        if (sourcePanel)
            sourcePanel->showActive(state.activeLayer);
        syncAdjustControls(activeEditLayer());
        syncLevelsControls();
        syncBlendControls();
        // The controls' own slots mark the active layer changed; a layer the
        // look leaves out is still to be shown as loaded.
        if (!look.primary)
            applyLookLayer(std::nullopt, *state.primaryLayer, filterList0);
        if (!look.secondary)
            applyLookLayer(std::nullopt, *state.secondaryLayer, filterList1);
    }
    refreshEditor();
}
