// The split marker: its place on the picture shown, and its painting.
#include "kvcore/kvsplitmarker.h"

#include "base/truncate.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// How near the line a press grabs it, in pixels.
const int kGrab = 4;
// Dark edges round a light line read on any picture.
const QColor kShade(0, 0, 0, 160);

} // namespace

// Replaces the whole marker and shows it. The position is an image column or row, kept as given
// with no range check. clear() only lowers the shown flag, so the other fields keep their old
// values until the next call here.
void KvSplitMarker::set(Qt::Orientation orientation, int position, const QString& before,
                        const QString& after)
{
    m_shown = true;
    m_orientation = orientation;
    m_position = position;
    m_before = before;
    m_after = after;
}

int KvSplitMarker::line(const QSize& shown, const QSize& image) const
{
    // Scales from image pixels to shown pixels: column 100 of an image 400 wide, shown 200 wide,
    // lies at 100 * 200 / 400 = 50. The product is taken in double, so it cannot overflow int. The
    // division needs a non-empty image, which distance() and paint() check before they call.
    return across() ? truncToInt(double(m_position) * shown.width() / image.width())
                    : truncToInt(double(m_position) * shown.height() / image.height());
}

int KvSplitMarker::distance(const QPoint& at, const QSize& shown, const QSize& image) const
{
    if (!m_shown || image.isEmpty() || shown.isEmpty())
        return -1;
    // The far edges are outside: a picture 200 wide takes x from 0 to 199.
    if (!QRect(QPoint(0, 0), shown).contains(at))
        return -1;
    return std::abs((across() ? at.x() : at.y()) - line(shown, image));
}

bool KvSplitMarker::grabs(const QPoint& at, const QSize& shown, const QSize& image) const
{
    const int d = distance(at, shown, image);
    // The -1 of distance() must be ruled out first, since it would also pass the upper test. With
    // the line at 50, x from 46 to 54 grabs.
    return d >= 0 && d <= kGrab;
}

float KvSplitMarker::shareAt(const QPoint& at, const QSize& shown) const
{
    const int extent = across() ? shown.width() : shown.height();
    if (extent <= 0)
        return -1.0f;
    // Clamped, so a point beyond the picture gives an end of the range: on a width of 200, x = 250
    // gives 1.0 and x = -10 gives 0.0.
    const float share = float(across() ? at.x() : at.y()) / float(extent);
    return std::min(1.0f, std::max(0.0f, share));
}

Qt::CursorShape KvSplitMarker::cursorAt(const QPoint& at, const QSize& shown,
                                        const QSize& image) const
{
    if (!grabs(at, shown, image))
        return Qt::PointingHandCursor;
    return across() ? Qt::SplitHCursor : Qt::SplitVCursor;
}

void KvSplitMarker::paint(QPainter& painter, const QSize& shown, const QSize& image,
                          const QRect& seen) const
{
    if (!m_shown || image.isEmpty() || shown.isEmpty())
        return;
    const int at = line(shown, image);
    painter.setPen(kShade);
    if (across()) {
        painter.drawLine(at - 1, 0, at - 1, shown.height());
        painter.drawLine(at + 1, 0, at + 1, shown.height());
        painter.setPen(Qt::white);
        painter.drawLine(at, 0, at, shown.height());
    } else {
        painter.drawLine(0, at - 1, shown.width(), at - 1);
        painter.drawLine(0, at + 1, shown.width(), at + 1);
        painter.setPen(Qt::white);
        painter.drawLine(0, at, shown.width(), at);
    }

    const QFontMetrics metrics(painter.font());
    const int pad = 3;
    // The flags say which edges of the box meet the corner point, so a name can end at the line or
    // start from it. A box 30 wide, right-aligned to 46, starts at 16.
    const auto label = [&](const QString& text, QPoint corner, bool alignRight, bool alignBottom) {
        if (text.isEmpty())
            return;
        QRect box(0, 0, metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + 2 * pad);
        box.moveTo(alignRight ? corner.x() - box.width() : corner.x(),
                   alignBottom ? corner.y() - box.height() : corner.y());
        painter.fillRect(box, kShade);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    };
    const int gap = 4;
    if (across()) {
        // Only the place along the line follows the part in view; across it the names stay tied to
        // the line and scroll with it.
        const int top = seen.top() + gap;
        label(m_before, QPoint(at - gap, top), true, false);
        label(m_after, QPoint(at + gap, top), false, false);
    } else {
        const int left = seen.left() + gap;
        label(m_before, QPoint(left, at - gap), false, true);
        label(m_after, QPoint(left, at + gap), false, false);
    }
}
