// Convert To Gray's mode buttons, in the order the user reads them.
#include "filters/imagefiltercolorgraypanel.h"

#include "base/choice.h"
#include "filters/filteroptionsframe.h"
#include "filters/imagefiltercolorgray.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

// Builds the mode panel by turning each table entry into a radio button whose group id is the mode
// value, so a click's id goes straight to radioChanged.
QWidget* buildGrayModePanel(KvImageFilterColorGray* filter, const KvChoiceTable& modes,
                            QWidget* parent)
{
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(filter->getName(), parent,
                                                               Qt::AlignTop);
    frame.groupLayout->setSpacing(3);
    QObject::connect(frame.buttons, &QButtonGroup::idClicked, filter,
                     &KvImageFilterColorGray::radioChanged);

    for (const KvChoice& mode : modes) {
        auto* button = new QRadioButton(QString::fromLatin1(mode.menuText), frame.group);
        frame.groupLayout->addWidget(button);
        frame.buttons->addButton(button, mode.id);
    }
    // The lookup gives null when no button carries the current mode, and then none is checked.
    // setChecked does not emit idClicked, so showing the mode leaves the filter's options revision
    // alone.
    if (QAbstractButton* button = frame.buttons->button(filter->getGrayMode()))
        button->setChecked(true);

    frame.layout->addWidget(frame.group);
    return frame.widget;
}
