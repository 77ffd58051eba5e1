// The editor's side of looks: a look written into both layers and the blend,
// with every control brought in line and one refresh at the end.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editing/lookstate.h"
#include "editor/idmenu.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvfloatslider.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

void showOnOwnerButton(const KvIdMenu* menu, int id)
{
    if (QAbstractButton* button = menu ? KvIdMenu::ownerButton(menu) : nullptr)
        button->setText(menu->text(id));
}

} // namespace

void KvEditTextureDlg::syncBlendControls()
{
    ++state.suppressUpdates;
    // The sliders' own slots write back the very values they are given.
    const KvBlendSettings blend = state.blend;
    showOnOwnerButton(blendTypeMenu, blend.type);
    if (startEndWidget)
        startEndWidget->setVisible(blendUsesRamp(blend.type));
    for (auto [slider, value] :
         {std::pair{blendStrengthSlider, blend.strength}, std::pair{blendStartSlider, blend.start},
          std::pair{blendEndSlider, blend.end}}) {
        if (slider)
            slider->setValue(value);
    }
    showOnOwnerButton(blendAlignHMenu, blend.alignH);
    showOnOwnerButton(blendAlignVMenu, blend.alignV);
    state.blend = blend;
    --state.suppressUpdates;
}

void KvEditTextureDlg::applyLook(const KvLook& look)
{
    KvApp::setBusyCursor();
    ++state.suppressUpdates;
    applyLookToState(look, state, filterList0, filterList1);
    if (imageSourceGroup && imageSourceGroup->button(state.activeLayer))
        imageSourceGroup->button(state.activeLayer)->setChecked(true);
    syncAdjustControls(activeEditLayer());
    syncLevelsControls();
    syncBlendControls();
    --state.suppressUpdates;
    refreshEditor();
    KvApp::clearBusyCursor();
}
