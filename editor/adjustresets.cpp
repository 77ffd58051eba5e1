// Reset All Tabs, Reset Current Tab, and the routine that brings every
// adjustment panel in line with a layer.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"
#include "editor/filterlistview.h"
#include "editor/filterspanel.h"
#include "editor/levelspanel.h"
#include "editor/orientationpanel.h"
#include "kvcore/kvextendedtabwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>

void KvEditTextureDlg::clearFilterChoice()
{
    if (filtersPanel)
        filtersPanel->listView()->clearSelection();
    selFilterChanged(nullptr);
}

void KvEditTextureDlg::resetTabValues()
{
    KvEditLayer* layer = activeEditLayer();
    switch (adjustTabs ? adjustTabs->currentIndex() : -1) {
    case 0:
        layer->resetColor();
        break;
    case 1:
        layer->resetBrightness();
        break;
    case 2:
        layer->resetFilter();
        clearFilterChoice();
        break;
    case 3:
        // A stored type that differs makes levelTypeChanged recompute the
        // histogram even when the type already was Value.
        layer->resetLevels();
        layer->setLevelType(-layer->levelType());
        levelTypeChanged(KvLevelSettings().type);
        break;
    case 4:
        layer->resetOrientation();
        break;
    default:
        break;
    }
    syncAdjustControls(activeEditLayer());
    refreshActiveLayer();
}

void KvEditTextureDlg::resetAll()
{
    KvEditLayer* layer = activeEditLayer();
    const bool typeChanged = layer->levelType() != KvLevelSettings().type;
    layer->resetSettings();
    // The sync below finds Value already stored and so would leave the
    // histograms of the old type in place under the Value label.
    if (typeChanged)
        layer->computeHistograms();
    clearFilterChoice();
    syncAdjustControls(activeEditLayer());
    refreshActiveLayer();
}

void KvEditTextureDlg::syncAdjustControls(KvEditLayer* layer)
{
    if (!layer)
        return;
    const KvUpdateSuppressor suppress(state);
    if (levelsPanel)
        levelsPanel->showValues(layer->settings().levels);
    levelTypeChanged(layer->levelType());

    if (colorPanel) {
        if (QAbstractButton* button = colorPanel->typeGroup()->button(layer->colorType()))
            button->setChecked(true);
    }
    slotColorTypeChanged(layer->colorType());
    if (colorPanel)
        colorPanel->showValues(layer->colorValues());
    if (brightnessPanel)
        brightnessPanel->showSettings(layer->settings().bright);

    if (orientationPanel)
        orientationPanel->showSettings(layer->settings().orientation);
    syncFilterControls(layer);
}
