// The Orientation page of the Render Editor: one flip and one rotation step
// for the active layer.
#include "editor/edittexturedlg.h"

#include "editor/editlayer.h"
#include "editor/radiogroupbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QSpacerItem>

#include <initializer_list>

namespace {

// One column of radio buttons whose ids are their positions in `texts`;
// id 0 is selected.
KvRadioGroupBox* makeChoiceColumn(const QString& title, const QString& whatsThis,
                                  std::initializer_list<const char*> texts, QWidget* parent)
{
    auto* box = new KvRadioGroupBox(title, Qt::Vertical, parent);
    box->boxLayout()->setContentsMargins(5, 5, 5, 5);
    box->boxLayout()->setSpacing(5);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    box->setWhatsThis(whatsThis);
    int id = 0;
    for (const char* text : texts)
        box->addButton(QString::fromLatin1(text), id++, QString());
    // The shorter column keeps its buttons at the top, level with the other's.
    box->boxLayout()->addStretch();
    box->selectId(0);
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
        tr("<b>Flip:</b><br>Flip the active image horizontally or vertically"),
        {"None", "Horizontal", "Vertical"}, page);
    flipGroup = flipBox->group();
    connect(flipGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotFlipDirChanged);
    slotFlipDirChanged(0);
    row->addWidget(flipBox);

    KvRadioGroupBox* rotateBox = makeChoiceColumn(
        QStringLiteral("Rotate"), tr("<b>Rotate:</b><br>Rotate the active image."),
        {"None", "90 degrees", "180 degrees", "270 degrees"}, page);
    rotateGroup = rotateBox->group();
    connect(rotateGroup, &QButtonGroup::idClicked, this, &KvEditTextureDlg::slotRotStepChanged);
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
