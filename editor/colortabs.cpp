// The Color and Brightness tabs: per-layer colour factors and tone.
#include "editor/edittexturedlg.h"

#include <QWidget>

QWidget* KvEditTextureDlg::buildColorTab(QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* KvEditTextureDlg::buildBrightnessTab(QWidget* parent)
{
    return new QWidget(parent);
}

void KvEditTextureDlg::slotColorTypeChanged(int) {}
void KvEditTextureDlg::slotColorChange1(float) {}
void KvEditTextureDlg::slotColorChange2(float) {}
void KvEditTextureDlg::slotColorChange3(float) {}
void KvEditTextureDlg::slotBrightChange1(float) {}
void KvEditTextureDlg::slotBrightChange2(float) {}
void KvEditTextureDlg::slotBrightChange3(float) {}
