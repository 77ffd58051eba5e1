// The Levels tab: histogram type, minimum, mid point, maximum and the graph.
#include "editor/edittexturedlg.h"

#include <QWidget>

QWidget* KvEditTextureDlg::buildLevelsTab(QWidget* parent)
{
    return new QWidget(parent);
}

void KvEditTextureDlg::levelTypeChanged(int) {}
void KvEditTextureDlg::levelMinChanged(float) {}
void KvEditTextureDlg::levelMaxChanged(float) {}
void KvEditTextureDlg::levelMidpointChanged(float) {}
void KvEditTextureDlg::syncLevelsControls() {}
