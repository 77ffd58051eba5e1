// The Filters page's slots. Each layer index has filter objects of its own,
// so a position picks that layer's filter.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/filterspanel.h"
#include "filters/standardfilters.h"
#include "kvcore/kvapp.h"

#include <QMessageBox>
#include <QTreeWidgetItem>

QWidget* KvEditTextureDlg::buildFiltersTab(QWidget* parent)
{
    // Both lists hold the same filters in the same order: the names come from index 0's.
    QStringList names;
    for (const auto& filter : filterList0)
        names << filter->getName();
    filtersPanel = new KvFiltersPanel(parent, names);
    connect(filtersPanel, &KvFiltersPanel::filterChosen, this, &KvEditTextureDlg::selFilterChanged);
    return filtersPanel;
}

void KvEditTextureDlg::selFilterChanged(QTreeWidgetItem* selItem)
{
    const int pos = selItem ? selItem->text(1).toInt(nullptr, 10) : -1;
    selectedFilterPos = pos;
    if (filtersPanel)
        filtersPanel->setOptionsPanel(nullptr);
    KvImageFilter* filter = getActiveFilterByPos(pos);
    activeEditLayer()->setFilter(filter, pos);
    // Clearing the choice: the caller refreshes on its own.
    if (!filter)
        return;
    // A convolution filter reports its options while its panel is built,
    // which recomputes the layer already (filterParmsChanged).
    if (filtersPanel)
        filtersPanel->setOptionsPanel(filter->getOptionsWidget(filtersPanel));
    refreshActiveLayer();
}

void KvEditTextureDlg::filterParmsChanged()
{
    // Whichever filter spoke, the active layer is the one shown with options.
    activeEditLayer()->reapplyAdjustments();
    refreshEditor();
}

void KvEditTextureDlg::selFilterApply()
{
    QMessageBox::information(
        kvApp ? kvApp->getDialogParent() : nullptr, QStringLiteral("Image Filters"),
        QStringLiteral("Filters are currently under development, and are not yet activated."),
        QMessageBox::Ok);
}

KvImageFilter* KvEditTextureDlg::getActiveFilterByPos(int filterPos)
{
    return filterAtPosition(activeFilterList(), filterPos);
}

void KvEditTextureDlg::syncFilterControls(KvEditLayer* layer)
{
    if (!filtersPanel)
        return;
    const int pos = layer ? layer->filterPos() : -1;
    // Selecting anew makes the list report the item, which attaches the
    // active index's own filter and rebuilds its panel.
    filtersPanel->showFilterPos(pos >= 0 && getActiveFilterByPos(pos) ? pos : -1);
}

QTreeWidgetItem* KvEditTextureDlg::itemAtPosition(int pos)
{
    return filtersPanel ? filtersPanel->itemAtPosition(pos) : nullptr;
}
