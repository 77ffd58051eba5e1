// The Levels page's slots: the histogram type and the Min, Mid Point and
// Max values of the active layer.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/levelspanel.h"

QWidget* KvEditTextureDlg::buildLevelsTab(QWidget* parent)
{
    const KvEditLayer* layer = activeEditLayer();
    auto* panel = new KvLevelsPanel(parent, layer->settings().levels, layer->displayHistogram());
    connect(panel, &KvLevelsPanel::typeChosen, this, &KvEditTextureDlg::levelTypeChanged);
    connect(panel, &KvLevelsPanel::valueChanged, this, [this](int index, float value) {
        if (index == 0)
            levelMinChanged(value);
        else if (index == 1)
            levelMidpointChanged(value);
        else
            levelMaxChanged(value);
    });
    // Before the panel is the editor's: the first type reaches the layer alone.
    levelTypeChanged(KvLevelSettings().type);
    levelsPanel = panel;
    return panel;
}

void KvEditTextureDlg::showLevelTypeOnButton(int type)
{
    if (levelsPanel)
        levelsPanel->showType(type);
}

void KvEditTextureDlg::levelTypeChanged(int type)
{
    {
        const KvUpdateSuppressor suppress(state);
        showLevelTypeOnButton(type);
    }
    KvEditLayer* layer = activeEditLayer();
    // A new measure starts from neutral levels and its own histogram.
    if (type != layer->levelType()) {
        layer->resetLevels();
        layer->setLevelType(type);
        layer->computeHistograms();
    }
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMinChanged(float value)
{
    activeEditLayer()->setLevelMin(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMaxChanged(float value)
{
    activeEditLayer()->setLevelMax(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::levelMidpointChanged(float value)
{
    activeEditLayer()->setLevelMidpoint(value);
    syncLevelsControls();
    refreshActiveLayer();
}

void KvEditTextureDlg::syncLevelsControls()
{
    if (!levelsPanel)
        return;
    const KvEditLayer* layer = activeEditLayer();
    const KvUpdateSuppressor suppress(state);
    levelsPanel->showSettings(layer->settings().levels, layer->displayHistogram());
}
