// The shared frame of the filter options panels.
#include "filters/filteroptionsframe.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

// Builds the empty shell of a panel and hands back pointers to its parts, which Qt parenting ties
// to the outer widget, so deleting that widget deletes them all.
KvFilterOptionsFrame buildFilterOptionsFrame(const QString& filterName, QWidget* parent,
                                             Qt::Alignment layoutAlignment)
{
    KvFilterOptionsFrame frame;
    frame.widget = new QWidget(parent);
    // For a filter named Blur the object name is BlurOptsWgt.
    frame.widget->setObjectName(filterName + QStringLiteral("OptsWgt"));

    frame.layout = new QVBoxLayout(frame.widget);
    frame.layout->setContentsMargins(0, 0, 0, 0);
    frame.layout->setSpacing(0);
    if (layoutAlignment)
        frame.layout->setAlignment(layoutAlignment);

    frame.group = new QGroupBox(filterName + QStringLiteral(" Options"), frame.widget);
    frame.group->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame.groupLayout = new QVBoxLayout(frame.group);
    // Not a widget itself, so it needs the group box as parent to be deleted with it.
    frame.buttons = new QButtonGroup(frame.group);
    return frame;
}
