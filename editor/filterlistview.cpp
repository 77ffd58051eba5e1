// The Filters tab's list of image filters.
#include "editor/filterlistview.h"

#include <QHeaderView>

KvFilterListView::KvFilterListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTreeWidget(parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
    if (flags)
        setWindowFlags(flags);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 is the name shown, column 1 the filter's position.
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QString()});
    setColumnHidden(1, true);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setHeaderHidden(true);
    // Rows stay in the order they were added.
    setSortingEnabled(false);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &KvFilterListView::emitSelectedItem);
}

KvFilterListView::~KvFilterListView()
{
    // The base's teardown may still change the selection: report nothing to
    // an owner that is going away too.
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, &KvFilterListView::emitSelectedItem);
}

void KvFilterListView::setSelected(QTreeWidgetItem* item, bool on)
{
    if (!item)
        return;
    // As in a single-selection list, selecting an item drops the one held.
    if (on)
        selectionModel()->select(indexFromItem(item), QItemSelectionModel::ClearAndSelect);
    else
        item->setSelected(false);
}

QItemSelectionModel::SelectionFlags KvFilterListView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const
{
    QItemSelectionModel::SelectionFlags flags = QTreeWidget::selectionCommand(index, event);
    // The user picks a filter but cannot unpick it (Ctrl+click); clearing the
    // choice is the editor's job, which also detaches the layer's filter.
    if (event && (flags & QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

void KvFilterListView::emitSelectedItem()
{
    // The view may signal a selection that did not really change (a current
    // item set on the selected row): report each newly selected row once.
    const QList<QTreeWidgetItem*> items = selectedItems();
    QTreeWidgetItem* selected = items.isEmpty() ? nullptr : items.first();
    if (selected == reportedItem)
        return;
    reportedItem = selected;
    if (selected)
        emit selectedItemChanged(selected);
}
