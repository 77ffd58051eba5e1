// A titled box of radio buttons whose ids are the values the editor stores:
// the box lays the buttons out in one row or one column, its button group
// reports the id of the button clicked.
#pragma once

#include <QGroupBox>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;

class KvRadioGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    KvRadioGroupBox(const QString& title, Qt::Orientation orientation, QWidget* parent);

    // Appends a radio button carrying `id`.
    QAbstractButton* addButton(const QString& text, int id, const QString& whatsThis);
    // Checks the button carrying `id` without reporting a click.
    void selectId(int id);

    QButtonGroup* group() const { return buttons; }
    QBoxLayout* boxLayout() const { return layout; }

private:
    QButtonGroup* buttons = nullptr;
    QBoxLayout* layout = nullptr;
};
