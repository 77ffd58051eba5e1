// KvOrientationPanel: the Orientation page's controls.
#include "editor/orientationpanel.h"

#include "editor/adjustpage.h"
#include "editor/radiogroupbox.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QSpacerItem>

namespace {

// One column of radio buttons, one per entry of the orientation's choice
// field key; the first is selected.
KvRadioGroupBox* makeChoiceColumn(const char* key, const QString& whatsThis, QWidget* parent)
{
    KvRadioGroupBox* box = KvAdjustPageBuilder("orientation")
                               .makeChoiceBox(key, Qt::Vertical, parent);
    box->boxLayout()->setContentsMargins(5, 5, 5, 5);
    box->boxLayout()->setSpacing(5);
    // Both columns expand sideways, so they share the width of the row.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    box->setWhatsThis(whatsThis);
    // The shorter column keeps its buttons at the top, level with the other's.
    box->boxLayout()->addStretch();
    return box;
}

// An id without a button leaves the selection as it was. setChecked() does not raise idClicked, so
// showing settings is never reported as the user's choice.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

KvOrientationPanel::KvOrientationPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvOrientationWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    // Together with the stretch inside each box this keeps the two columns level at the top of the
    // page.
    row->setAlignment(Qt::AlignTop);
    layout->addLayout(row);

    KvRadioGroupBox* flipBox = makeChoiceColumn(
        "flip", tr("<b>Flip:</b><br>Flip the active image horizontally or vertically"), this);
    // The ids of the group are the setting's own values, so a click is passed on as flipDir
    // without any translation.
    m_flipGroup = flipBox->group();
    connect(m_flipGroup, &QButtonGroup::idClicked, this, &KvOrientationPanel::flipChosen);
    row->addWidget(flipBox);

    KvRadioGroupBox* rotateBox = makeChoiceColumn(
        "rotate", tr("<b>Rotate:</b><br>Rotate the active image."), this);
    // As with the flip, the button's id is the rotStep value that rotationChosen carries and
    // showSettings looks up.
    m_rotateGroup = rotateBox->group();
    connect(m_rotateGroup, &QButtonGroup::idClicked, this, &KvOrientationPanel::rotationChosen);
    row->addWidget(rotateBox);

    // Takes up the height left over, so the row is not spread down the page; the layout owns the
    // item.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void KvOrientationPanel::showSettings(const KvOrientationSettings& settings)
{
    check(m_flipGroup, settings.flipDir);
    check(m_rotateGroup, settings.rotStep);
}
