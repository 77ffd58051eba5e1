// KvOrientationPanel: the Orientation page's controls.
#include "editor/orientationpanel.h"

#include "editor/radiogroupbox.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QSpacerItem>

namespace {

// One column of radio buttons, one per choice; the first is selected.
KvRadioGroupBox* makeChoiceColumn(const QString& title, const QString& whatsThis,
                                  KvChoiceTable choices, QWidget* parent)
{
    auto* box = new KvRadioGroupBox(title, Qt::Vertical, parent);
    box->boxLayout()->setContentsMargins(5, 5, 5, 5);
    box->boxLayout()->setSpacing(5);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    box->setWhatsThis(whatsThis);
    // The choice's id becomes the button's id in the group, so a click reports the stored value
    // itself and no mapping is needed.
    for (const KvChoice& choice : choices)
        box->addButton(QString::fromLatin1(choice.menuText), choice.id, QString());
    // The shorter column keeps its buttons at the top, level with the other's.
    box->boxLayout()->addStretch();
    // Reads the first entry without a test, so the choice table must not be empty.
    box->selectId(choices.begin()->id);
    return box;
}

// An id without a button leaves the selection as it was. setChecked emits toggled but not clicked,
// so the group's idClicked stays silent and showing settings does not write them back to the
// layer.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

// Lays the two columns side by side and passes each group's idClicked straight on as the panel's
// own signal. The groups are separate, so choosing a flip leaves the rotation selected.
KvOrientationPanel::KvOrientationPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvOrientationWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    layout->addLayout(row);

    KvRadioGroupBox* flipBox = makeChoiceColumn(
        QStringLiteral("Flip"),
        tr("<b>Flip:</b><br>Flip the active image horizontally or vertically"), kFlipChoices, this);
    m_flipGroup = flipBox->group();
    connect(m_flipGroup, &QButtonGroup::idClicked, this, &KvOrientationPanel::flipChosen);
    row->addWidget(flipBox);

    KvRadioGroupBox* rotateBox = makeChoiceColumn(QStringLiteral("Rotate"),
                                                  tr("<b>Rotate:</b><br>Rotate the active image."),
                                                  kRotationChoices, this);
    m_rotateGroup = rotateBox->group();
    connect(m_rotateGroup, &QButtonGroup::idClicked, this, &KvOrientationPanel::rotationChosen);
    row->addWidget(rotateBox);

    // Takes up the spare space, which keeps the two columns at the top when the page grows.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void KvOrientationPanel::showSettings(const KvOrientationSettings& settings)
{
    check(m_flipGroup, settings.flipDir);
    check(m_rotateGroup, settings.rotStep);
}
