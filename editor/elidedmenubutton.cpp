/*
 * Paints a push button's text elided to the room it has, and offers the whole text as a tool tip
 * while it is shortened. Painting and tool tip both measure through shownText(), so they agree.
 */
#include "editor/elidedmenubutton.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

void KvElidedMenuButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText(option);
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool KvElidedMenuButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        QStyleOptionButton option;
        initStyleOption(&option);
        if (shownText(option) != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QPushButton::event(event);
}

QString KvElidedMenuButton::shownText(const QStyleOptionButton& option) const
{
    QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The menu arrow's width comes off the right edge: 100 pixels of contents with a 12 pixel
    // arrow leave 88.
    if (menu())
        room.setRight(room.right()
                      - style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this));
    return fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
}
