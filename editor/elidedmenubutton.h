// A menu button of a fixed width whose text may be longer than its room.
#pragma once

#include <QPushButton>

class QStyleOptionButton;

// Shows the start of the text with an ellipsis instead of a cut on both
// sides, and the whole text as its tool tip; text() keeps the whole text.
class KvElidedMenuButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString shownText(const QStyleOptionButton& option) const;
};
