// The inspect line's look: a selectable label of one text line's height.
#include "editor/inspectline.h"

#include <QLabel>

QLabel* makeInspectLine(QWidget* parent, const QString& name)
{
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setFixedHeight(line->fontMetrics().height());
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}
