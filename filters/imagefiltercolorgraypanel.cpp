// Convert To Gray's mode buttons, in the order the user reads them.
#include "filters/imagefiltercolorgraypanel.h"

#include "filters/filteroptionsframe.h"
#include "filters/imagefiltercolorgray.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

QWidget* buildGrayModePanel(KvImageFilterColorGray* filter, QWidget* parent)
{
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(filter->getName(), parent,
                                                               Qt::AlignTop);
    frame.groupLayout->setSpacing(3);
    QObject::connect(frame.buttons, &QButtonGroup::idClicked, filter,
                     &KvImageFilterColorGray::radioChanged);

    const struct
    {
        const char* text;
        int id;
    } modes[] = {{"Gamma", KvImageFilterColorGray::Gamma},
                 {"RGB Average", KvImageFilterColorGray::RgbAverage},
                 {"RGB Low/Black", KvImageFilterColorGray::RgbLow},
                 {"RGB High/White", KvImageFilterColorGray::RgbHigh},
                 {"Hue", KvImageFilterColorGray::Hue},
                 {"Saturation", KvImageFilterColorGray::Saturation},
                 {"Value", KvImageFilterColorGray::Value}};
    for (const auto& mode : modes) {
        auto* button = new QRadioButton(QString::fromLatin1(mode.text), frame.group);
        frame.groupLayout->addWidget(button);
        frame.buttons->addButton(button, mode.id);
    }
    if (QAbstractButton* button = frame.buttons->button(filter->getGrayMode()))
        button->setChecked(true);

    frame.layout->addWidget(frame.group);
    return frame.widget;
}
