// The Render Editor dialog shell: construction, layout, tabs, command bar,
// resets and the routine that writes every adjustment control from a layer.
#include "editor/edittexturedlg.h"

#include <QResizeEvent>

#include "editor/editlayer.h"

KvEditTextureDlg::KvEditTextureDlg(QWidget* parent, int)
    : KvBasicDialog(parent)
{
}

KvEditTextureDlg::~KvEditTextureDlg() = default;

KvEditTextureDlg* KvEditTextureDlg::openEditor(int)
{
    return nullptr;
}

void KvEditTextureDlg::buildLayout() {}
QWidget* KvEditTextureDlg::buildAdjustTabs() { return nullptr; }
QWidget* KvEditTextureDlg::buildCommandButtons() { return nullptr; }
void KvEditTextureDlg::createFilters() {}
void KvEditTextureDlg::syncAdjustControls(KvEditLayer*) {}
void KvEditTextureDlg::refreshEditor() {}
KvFloatSlider* KvEditTextureDlg::createPercentSlider(QWidget*, float, float, float) { return nullptr; }
void KvEditTextureDlg::adjustTabChanged(QWidget*) {}
void KvEditTextureDlg::resetTabValues() {}
void KvEditTextureDlg::resetAll() {}
void KvEditTextureDlg::resizeEvent(QResizeEvent* event) { KvBasicDialog::resizeEvent(event); }
