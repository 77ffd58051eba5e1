// The Orientation tab: flip and rotation of the active layer.
#include "editor/edittexturedlg.h"

#include <QWidget>

QWidget* KvEditTextureDlg::buildOrientationTab(QWidget* parent)
{
    return new QWidget(parent);
}

void KvEditTextureDlg::slotFlipDirChanged(int) {}
void KvEditTextureDlg::slotRotStepChanged(int) {}
