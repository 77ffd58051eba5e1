// The Orientation page of the Render Editor: one flip and one rotation step
// for the active layer.
#include "editor/edittexturedlg.h"

#include "editing/editlayer.h"
#include "editor/radiogroupbox.h"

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
    for (const KvChoice& choice : choices)
        box->addButton(QString::fromLatin1(choice.menuText), choice.id, QString());
    // The shorter column keeps its buttons at the top, level with the other's.
    box->boxLayout()->addStretch();
    box->selectId(choices.begin()->id);
    return box;
}

} // namespace

QWidget* KvEditTextureDlg::buildOrientationTab(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("KvOrientationWidget"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    layout->addLayout(row);

    KvRadioGroupBox* flipBox = makeChoiceColumn(
        QStringLiteral("Flip"),
        tr("<b>Flip:</b><br>Flip the active image horizontally or vertically"), kFlipChoices, page);
    flipGroup = flipBox->group();
    connect(flipGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotFlipDirChanged);
    slotFlipDirChanged(KvOrientationSettings().flipDir);
    row->addWidget(flipBox);

    KvRadioGroupBox* rotateBox = makeChoiceColumn(QStringLiteral("Rotate"),
                                                  tr("<b>Rotate:</b><br>Rotate the active image."),
                                                  kRotationChoices, page);
    rotateGroup = rotateBox->group();
    connect(rotateGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotRotStepChanged);
    slotRotStepChanged(KvOrientationSettings().rotStep);
    row->addWidget(rotateBox);

    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    return page;
}

void KvEditTextureDlg::slotFlipDirChanged(int id)
{
    activeEditLayer()->setFlipDir(id);
    refreshActiveLayer();
}

void KvEditTextureDlg::slotRotStepChanged(int id)
{
    activeEditLayer()->setRotStep(id);
    refreshActiveLayer();
}
