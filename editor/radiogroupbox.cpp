// A titled box of radio buttons that report their ids.
#include "editor/radiogroupbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

// Creates radio buttons in one exclusive group and one box layout, so that each button is known by
// its id.
KvRadioGroupBox::KvRadioGroupBox(const QString& title, Qt::Orientation orientation, QWidget* parent)
    : QGroupBox(title, parent), buttons(new QButtonGroup(this)),
      layout(new QBoxLayout(
          orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
{
}

QAbstractButton* KvRadioGroupBox::addButton(const QString& text, int id, const QString& whatsThis)
{
    auto* button = new QRadioButton(text, this);
    button->setWhatsThis(whatsThis);
    // An id of -1 would make QButtonGroup choose an id itself, so callers must not use it.
    buttons->addButton(button, id);
    layout->addWidget(button);
    return button;
}

// Does nothing for an unknown id.
void KvRadioGroupBox::selectId(int id)
{
    if (QAbstractButton* button = buttons->button(id))
        button->setChecked(true);
}
