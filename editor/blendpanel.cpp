// The blend panel: how the Primary and Secondary images are combined.
#include "editor/edittexturedlg.h"

#include <QWidget>

QWidget* KvEditTextureDlg::buildBlendPanel(QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* KvEditTextureDlg::buildAlignmentButtons(QWidget* parent)
{
    return new QWidget(parent);
}

void KvEditTextureDlg::blendTypeChanged() {}
void KvEditTextureDlg::blendTypeChanged(int) {}
void KvEditTextureDlg::blendStrengthChanged(float) {}
void KvEditTextureDlg::blendMinChanged(float) {}
void KvEditTextureDlg::blendMaxChanged(float) {}
void KvEditTextureDlg::blendPropStrengthChanged() {}
void KvEditTextureDlg::blendAlignChangedH(int) {}
void KvEditTextureDlg::blendAlignChangedV(int) {}
