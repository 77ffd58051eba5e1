// Layout pieces the adjustment pages share.
#include "editor/adjustpage.h"

#include "kvcore/kvfloatslider.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// Supplies the parts that adjustment pages are put together from: the outer layout, a label and
// slider row for a grid, a filler for the bottom and a common help text. What is created here
// passes to a Qt parent or layout, so callers delete nothing.
QVBoxLayout* makePageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    return layout;
}

QLabel* addSliderRow(QGridLayout* grid, int row, const QString& text, KvFloatSlider* slider)
{
    // The grid must already sit in a widget's layout; otherwise parentWidget() is null and the
    // label starts without a parent.
    auto* label = new QLabel(text, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(slider, row, 1);
    return label;
}

void addPageSpacer(QVBoxLayout* layout)
{
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

QString adjustmentsWhatsThis()
{
    return QCoreApplication::translate(
        "KvEditTextureDlg",
        "<b>Adjustments:</b><br>Drag the sliders to make adjustments to the settings.<br>");
}
