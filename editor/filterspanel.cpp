// The Filters page of the Render Editor: the standard filters in a list, the
// chosen filter's options panel beside it. Each layer index has filter
// objects of its own, so a position picks that layer's filter.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/filterlistview.h"
#include "filters/standardfilters.h"
#include "kvcore/kvapp.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QVBoxLayout>

QWidget* KvEditTextureDlg::buildFiltersTab(QWidget* parent)
{
    const QString whatsThis = tr("<b>Filter List:</b><br>Select a filter from the list and any "
                                 "further options will be provided as "
                                 "appropriate to the filter.<br><br>The filter will be applied to "
                                 "the current Active image source.");
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvEffectsWidget"));
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    page->setWhatsThis(whatsThis);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    filtersRow = new QHBoxLayout();
    filtersRow->setSpacing(0);
    filtersRow->setAlignment(Qt::AlignTop);
    layout->addLayout(filtersRow);

    filterListView = buildFilterListView(page);
    filterListView->setWhatsThis(whatsThis);
    filtersRow->addWidget(filterListView);

    filtersPage = page;
    optionsWidget = nullptr;
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    return page;
}

KvFilterListView* KvEditTextureDlg::buildFilterListView(QWidget* parent)
{
    auto* view = new KvFilterListView(parent, "", Qt::WindowFlags());
    view->setFixedWidth(150);
    view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Both lists hold the same filters in the same order: the names come from index 0's.
    for (std::size_t n = 0; n < filterList0.size(); ++n) {
        new QTreeWidgetItem(
            view, {QStringLiteral("  ") + filterList0[n]->getName(), QStringLiteral("%1").arg(n)});
    }
    connect(view, &KvFilterListView::selectedItemChanged, this,
            &KvEditTextureDlg::selFilterChanged);
    return view;
}

void KvEditTextureDlg::selFilterChanged(QTreeWidgetItem* selItem)
{
    const int pos = selItem ? selItem->text(1).toInt(nullptr, 10) : -1;
    selectedFilterPos = pos;
    if (optionsWidget) {
        filtersRow->removeWidget(optionsWidget);
        delete optionsWidget;
        optionsWidget = nullptr;
    }
    KvImageFilter* filter = getActiveFilterByPos(pos);
    activeEditLayer()->setFilter(filter, pos);
    // Clearing the choice: the caller refreshes on its own.
    if (!filter)
        return;
    // A convolution filter reports its options while its panel is built,
    // which recomputes the layer already (filterParmsChanged).
    if (QWidget* panel = filter->getOptionsWidget(filtersPage)) {
        filtersRow->addWidget(panel);
        optionsWidget = panel;
        panel->show();
    }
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
    if (!filterListView)
        return;
    const int pos = layer ? layer->filterPos() : -1;
    if (pos >= 0 && getActiveFilterByPos(pos)) {
        // Selecting anew makes the view report the item, which attaches the
        // active index's own filter and rebuilds its panel.
        QTreeWidgetItem* item = itemAtPosition(pos);
        filterListView->clearSelection();
        filterListView->setCurrentItem(nullptr);
        filterListView->setSelected(item, true);
        filterListView->setCurrentItem(item);
    } else {
        filterListView->clearSelection();
        selFilterChanged(nullptr);
    }
}

QTreeWidgetItem* KvEditTextureDlg::itemAtPosition(int pos)
{
    if (pos < 0 || !filterListView)
        return nullptr;
    return filterListView->topLevelItem(pos);
}
