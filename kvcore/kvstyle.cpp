// KvStyle: custom metrics and drawn icons. Each icon is a small picture drawn
// in code, so the host ships no image files.
#include "kvcore/kvstyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleFactory>

namespace {

// Paints the host's icons from vector shapes and answers style queries for the custom ids, handing
// other ids on to the proxied style. makeIcon has drawIcon paint the same unit-square picture once
// per size listed here and gathers the pixmaps in one QIcon. Custom standard icons are painted
// anew on every request, while action icons sit in a hash keyed by object name. isCustomIcon
// decides which ids reach the drawing code, so it and drawIcon must list the same ids: one known
// only to isCustomIcon would come out fully transparent.
const int iconSizes[] = {16, 22, 32};

// The outline uses whatever pen the caller has set, and the pen is black again on return for the
// shapes that follow. Text lines start at 30% of the height and step by 20% while above 85%, which
// gives three: at 30, 50 and 70%.
void drawPage(QPainter& p, const QRectF& r, const QColor& fill)
{
    p.setBrush(fill);
    p.drawRect(r);
    p.setPen(QPen(QColor(120, 120, 120), 0));
    for (qreal y = r.top() + r.height() * 0.3; y < r.bottom() - r.height() * 0.15;
         y += r.height() * 0.2)
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    p.setPen(QPen(Qt::black, 0));
}

// Draws one icon into a square of side 1 (the painter is scaled by the caller).
void drawIcon(QPainter& p, unsigned which)
{
    // Width 0 makes a cosmetic pen, one pixel wide at every icon size. A width of 1 would be
    // scaled up to the whole side of the icon.
    p.setPen(QPen(Qt::black, 0));
    switch (which) {
    case KvStyle::SP_KvWhatsThis: { // a white question mark in a blue disc
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(QRectF(0.05, 0.05, 0.9, 0.9));
        QPainterPath mark;
        mark.moveTo(0.33, 0.38);
        mark.cubicTo(0.33, 0.12, 0.70, 0.14, 0.68, 0.36);
        mark.cubicTo(0.67, 0.50, 0.50, 0.50, 0.50, 0.64);
        // With a brush still set, the open curve would be filled as if it were closed. The pen
        // width is in icon units, so 0.12 comes to about 3.8 pixels at size 32.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(mark);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.50, 0.80), 0.07, 0.07);
        break;
    }
    case KvStyle::SP_KvAlbum: // three stacked photographs with a mountain
        // Painted back to front, since each opaque rectangle covers part of the one before.
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(0.25, 0.05, 0.7, 0.55));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(0.15, 0.2, 0.7, 0.55));
        p.setBrush(QColor(120, 180, 240));
        p.drawRect(QRectF(0.05, 0.35, 0.7, 0.55));
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygonF({QPointF(0.05, 0.9), QPointF(0.3, 0.55), QPointF(0.5, 0.75),
                                 QPointF(0.6, 0.65), QPointF(0.75, 0.9)}));
        break;
    case KvStyle::SP_KvOpen: // an open yellow folder
        p.setBrush(QColor(220, 180, 60));
        p.drawPolygon(QPolygonF({QPointF(0.05, 0.2), QPointF(0.35, 0.2), QPointF(0.45, 0.3),
                                 QPointF(0.85, 0.3), QPointF(0.85, 0.85), QPointF(0.05, 0.85)}));
        p.setBrush(QColor(250, 215, 100));
        p.drawPolygon(QPolygonF(
            {QPointF(0.2, 0.45), QPointF(0.98, 0.45), QPointF(0.85, 0.85), QPointF(0.05, 0.85)}));
        break;
    case KvStyle::SP_KvSave: // a floppy disk
        p.setBrush(QColor(50, 70, 150));
        p.drawRect(QRectF(0.08, 0.08, 0.84, 0.84));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(0.25, 0.08, 0.5, 0.3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.2, 0.55, 0.6, 0.37));
        break;
    case KvStyle::SP_KvCopy: // two overlapping pages
        drawPage(p, QRectF(0.05, 0.05, 0.55, 0.65), QColor(235, 235, 235));
        drawPage(p, QRectF(0.38, 0.3, 0.55, 0.65), Qt::white);
        break;
    case KvStyle::SP_KvPaste: // a clipboard with a page on it
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(QRectF(0.12, 0.1, 0.7, 0.85));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(0.32, 0.03, 0.3, 0.15));
        drawPage(p, QRectF(0.4, 0.35, 0.55, 0.6), Qt::white);
        break;
    default:
        break;
    }
}

QIcon makeIcon(unsigned which)
{
    QIcon icon;
    for (int size : iconSizes) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined content, and the shapes leave parts of it uncovered.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size, size);
        drawIcon(p, which);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// The proxy takes ownership of the Fusion style. Pixmaps are painted in here, so the application
// object has to exist first.
KvStyle::KvStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("KvStyle"));
    m_actionIcons.insert(QStringLiteral("KvWhatsThisAction"), makeIcon(SP_KvWhatsThis));
}

bool KvStyle::isCustomIcon(unsigned pixmap)
{
    switch (pixmap) {
    case SP_KvWhatsThis:
    case SP_KvAlbum:
    case SP_KvOpen:
    case SP_KvSave:
    case SP_KvCopy:
    case SP_KvPaste:
        return true;
    default:
        return false;
    }
}

QIcon KvStyle::getActionIcon(const QString& objectName) const
{
    return m_actionIcons.value(objectName);
}

void KvStyle::setActionIcon(const QString& objectName, const QIcon& icon)
{
    m_actionIcons.insert(objectName, icon);
}

int KvStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                         const QWidget* widget) const
{
    // The custom ids are not PixelMetric enumerators, so the switch compares plain numbers.
    switch (unsigned(metric)) {
    case PM_KvViewSpacing:
        return 2;
    case PM_KvSliderHeight:
        return 20;
    case PM_KvButtonMinWidth:
        return 75;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QIcon KvStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option,
                            const QWidget* widget) const
{
    if (isCustomIcon(pixmap))
        return makeIcon(unsigned(pixmap));
    return QProxyStyle::standardIcon(pixmap, option, widget);
}

QPixmap KvStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                const QWidget* widget) const
{
    // 32 is the largest size makeIcon paints, so no smaller picture is used.
    if (isCustomIcon(pixmap))
        return makeIcon(unsigned(pixmap)).pixmap(32, 32);
    return QProxyStyle::standardPixmap(pixmap, option, widget);
}
