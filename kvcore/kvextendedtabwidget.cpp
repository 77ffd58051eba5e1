// KvExtendedTabWidget: tab widget with a page-valued change signal.
#include "kvcore/kvextendedtabwidget.h"

#include <QTabBar>

KvExtendedTabWidget::KvExtendedTabWidget(QWidget* parent, bool expandTabs) : QTabWidget(parent)
{
    tabBar()->setExpanding(expandTabs);
    connect(this, &QTabWidget::currentChanged, this,
            [this](int index) { emit currentChanged(index < 0 ? nullptr : widget(index)); });
}
