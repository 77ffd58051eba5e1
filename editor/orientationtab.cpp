// The Orientation page's slots: a flip or a rotation step for the active layer.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/orientationpanel.h"

// Connects the Orientation page to the active layer: each choice is written to the layer, which is
// then refreshed.
QWidget* KvEditTextureDlg::buildOrientationTab(QWidget* parent)
{
    orientationPanel = new KvOrientationPanel(parent);
    connect(orientationPanel, &KvOrientationPanel::flipChosen, this,
            &KvEditTextureDlg::slotFlipDirChanged);
    connect(orientationPanel, &KvOrientationPanel::rotationChosen, this,
            &KvEditTextureDlg::slotRotStepChanged);
    const KvOrientationSettings defaults;
    // The slots are called directly, so building the page also resets the active layer's flip and
    // rotation to the defaults.
    slotFlipDirChanged(defaults.flipDir);
    slotRotStepChanged(defaults.rotStep);
    return orientationPanel;
}

void KvEditTextureDlg::slotFlipDirChanged(int id)
{
    activeEditLayer()->setFlipDir(id);
    refreshActiveLayer();
}

void KvEditTextureDlg::slotRotStepChanged(int id)
{
    activeEditLayer()->setRotStep(id);
    refreshActiveLayer();
}
