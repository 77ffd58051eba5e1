// The Filters tab's list of image filters: one row per filter, the filter's
// position carried in a hidden second column.
#pragma once

#include <QTreeWidget>

class KvFilterListView : public QTreeWidget
{
    Q_OBJECT
public:
    KvFilterListView(QWidget* parent = nullptr, const char* name = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~KvFilterListView() override;

    // Selects or deselects one item; the selection is single, so selecting
    // drops the previous one.
    void setSelected(QTreeWidgetItem* item, bool on);

signals:
    // The item that has just become selected; not emitted when the
    // selection is only cleared.
    void selectedItemChanged(QTreeWidgetItem* item);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private slots:
    void emitSelectedItem();

private:
    QTreeWidgetItem* reportedItem = nullptr;
};
