// KvExtendedTabWidget: a tab widget that also reports the new current page
// as a widget, currentChanged(QWidget*). With `expandTabs` the tabs share
// the width of the bar.
#pragma once

#include <QTabWidget>

class KvExtendedTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit KvExtendedTabWidget(QWidget* parent = nullptr, bool expandTabs = true);

signals:
    // Emitted after QTabWidget::currentChanged(int); the page, or null when
    // no page is left. Connect the int form through &QTabWidget::currentChanged.
    void currentChanged(QWidget* page);
};
