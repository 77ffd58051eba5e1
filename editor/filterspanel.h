// KvFiltersPanel: the Filters page: the standard filters in a list and the
// chosen filter's options panel beside it.
#pragma once

#include <QStringList>
#include <QWidget>

class KvFilterListView;
class QHBoxLayout;
class QTreeWidgetItem;

class KvFiltersPanel : public QWidget
{
    Q_OBJECT
public:
    // One row per name, in filter-list order.
    KvFiltersPanel(QWidget* parent, const QStringList& filterNames);

    // Selects the item at pos anew, so the list reports it even when it was
    // selected already; a position off the list clears the choice.
    void showFilterPos(int pos);
    // The options panel of the chosen filter (none: null); the panel owns it.
    void setOptionsPanel(QWidget* panel);

    QTreeWidgetItem* itemAtPosition(int pos) const;
    KvFilterListView* listView() const { return m_listView; }
    QHBoxLayout* row() const { return m_row; }
    QWidget* optionsPanel() const { return m_optionsPanel; }

signals:
    // The list's choice: null when it was cleared.
    void filterChosen(QTreeWidgetItem* item);

private:
    KvFilterListView* m_listView = nullptr;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_optionsPanel = nullptr;
};
