// kvhost's action icons, drawn in code.
#include "host/kvhosttheme.h"

#include "kvcore/kvstyle.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A painter's palette with four colour wells, for the image editor.
QIcon paletteIcon()
{
    QIcon icon;
    // Each size is drawn afresh rather than scaled from one pixmap, so the edges stay clean at all
    // three.
    for (int size : {16, 22, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are fractions of the icon's side, so the same shapes serve
        // every size.
        p.scale(size, size);
        // A pen of width 0 is cosmetic: it stays one pixel wide, where a width of 1 would be
        // scaled up to the whole icon.
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(QColor(210, 170, 110));
        p.drawEllipse(QRectF(0.05, 0.12, 0.9, 0.76));
        const struct
        {
            QColor colour;
            QPointF at;
        } wells[] = {
            {QColor(220, 40, 40), {0.28, 0.33}},
            {QColor(40, 160, 40), {0.50, 0.28}},
            {QColor(40, 80, 220), {0.72, 0.33}},
            {QColor(240, 220, 40), {0.28, 0.58}},
        };
        for (const auto& well : wells) {
            p.setBrush(well.colour);
            p.drawEllipse(well.at, 0.08, 0.08);
        }
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0.65, 0.64), 0.1, 0.09);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

void kvInstallHostTheme(KvStyle* style)
{
    if (!style)
        return;
    style->setActionIcon(QStringLiteral("KvEditTextureAction"), paletteIcon());
    // The cast is needed because the album icon's number is declared in KvStyle, not in Qt's own
    // enum.
    style->setActionIcon(QStringLiteral("KvRendAlbumAction"),
                         style->standardIcon(QStyle::StandardPixmap(KvStyle::SP_KvAlbum)));
}
