// The Orientation page of the Render Editor: one flip and one rotation step
// for the active layer.
#include "editor/edittexturedlg.h"

#include "editor/editlayer.h"
#include "editor/radiogroupbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QSpacerItem>

namespace {

KvRadioGroupBox* makeChoiceColumn(const QString& title, const QString& whatsThis, QWidget* parent)
{
    auto* box = new KvRadioGroupBox(title, Qt::Vertical, parent);
    box->boxLayout()->setContentsMargins(5, 5, 5, 5);
    box->boxLayout()->setSpacing(5);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    box->setWhatsThis(whatsThis);
    return box;
}

}  // namespace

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
        QStringLiteral("Flip"), tr("<b>Flip:</b><br>Flip the active image horizontally or vertically"), page);
    flipBox->addButton(QStringLiteral("None"), 0, QString());
    flipBox->addButton(QStringLiteral("Horizontal"), 1, QString());
    flipBox->addButton(QStringLiteral("Vertical"), 2, QString());
    flipGroup = flipBox->group();
    connect(flipGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotFlipDirChanged);
    flipBox->selectId(0);
    slotFlipDirChanged(0);
    row->addWidget(flipBox);

    KvRadioGroupBox* rotateBox = makeChoiceColumn(
        QStringLiteral("Rotate"), tr("<b>Rotate:</b><br>Rotate the active image."), page);
    rotateBox->addButton(QStringLiteral("None"), 0, QString());
    rotateBox->addButton(QStringLiteral("90 degrees"), 1, QString());
    rotateBox->addButton(QStringLiteral("180 degrees"), 2, QString());
    rotateBox->addButton(QStringLiteral("270 degrees"), 3, QString());
    rotateGroup = rotateBox->group();
    connect(rotateGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotRotStepChanged);
    rotateBox->selectId(0);
    slotRotStepChanged(0);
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
