// The Filters tab: one image filter per layer and its options panel.
#include "editor/edittexturedlg.h"

#include <QWidget>

QWidget* KvEditTextureDlg::buildFiltersTab(QWidget* parent)
{
    return new QWidget(parent);
}

KvFilterListView* KvEditTextureDlg::buildFilterListView(QWidget*)
{
    return nullptr;
}

void KvEditTextureDlg::selFilterChanged(QTreeWidgetItem*) {}
void KvEditTextureDlg::filterParmsChanged() {}
void KvEditTextureDlg::selFilterApply() {}

KvImageFilter* KvEditTextureDlg::getActiveFilterByPos(int)
{
    return nullptr;
}

void KvEditTextureDlg::syncFilterControls(KvEditLayer*) {}

QTreeWidgetItem* KvEditTextureDlg::itemAtPosition(int)
{
    return nullptr;
}
