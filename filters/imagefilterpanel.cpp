// The "(no options)" panel, for every filter without options of its own.
#include "filters/imagefilterpanel.h"

#include "filters/filteroptionsframe.h"
#include "filters/imagefilter.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds a placeholder panel by putting one centred label into the shared filter frame. It reads
// nothing but the filter's name and connects no signals.
QWidget* buildDefaultFilterPanel(KvImageFilter* filter, QWidget* parent)
{
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(filter->getName(), parent,
                                                               Qt::AlignTop);
    // Created as a child of the group box, which therefore deletes it.
    auto* label = new QLabel(QStringLiteral("(no options)"), frame.group);
    label->setAlignment(Qt::AlignCenter);
    frame.groupLayout->addWidget(label);
    frame.layout->addWidget(frame.group);
    return frame.widget;
}
