// KvFlowLayout: rows filled greedily; each row as tall as its tallest item.
#include "kvcore/kvflowlayout.h"

#include <QWidget>

// Arranges items in wrapping rows. One routine, arrange(), both measures and places, so the height
// reported for a width matches what setGeometry() later uses. Items are held in insertion order
// and belong to the layout until takeAt() hands them out; empty ones, such as hidden widgets, take
// no space or gap.
KvFlowLayout::KvFlowLayout(int horizontalGap, int verticalGap)
    : m_horizontalGap(horizontalGap), m_verticalGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

KvFlowLayout::~KvFlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void KvFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* KvFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int KvFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize KvFlowLayout::minimumSize() const
{
    // As wide as the widest item: narrower would cut it off.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize KvFlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0, height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_horizontalGap : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void KvFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int KvFlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // The minimum is applied last, so it wins over a smaller maximum.
        const QSize hint =
            item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        // QRect::right() is one less than the true edge, hence the + 1. In a width of 100 with a
        // gap of 12, a 50 wide item puts the next at 62: 38 still fits, 39 wraps. The first item
        // of a row never wraps, however wide.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + m_verticalGap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(
                QRect(QPoint(x, y), QSize(qMin(hint.width(), area.width()), hint.height())));
        x += hint.width() + m_horizontalGap;
        rowHeight = qMax(rowHeight, hint.height());
    }
    const QMargins margins = contentsMargins();
    // y already includes the top margin, so only the bottom one is added. Two rows of 20 with a
    // gap of 2 give 42 without margins.
    return y + rowHeight - rect.y() + margins.bottom();
}
