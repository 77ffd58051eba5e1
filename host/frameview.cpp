// KvFrameView: paints the picture scaled to fit, centred, never enlarged.
#include "host/frameview.h"

#include <QPainter>

// Keeps the full-size image and scales it anew at each paint, so a resize refits the original and
// loses no detail.
KvFrameView::KvFrameView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvFrameView"));
    setMinimumSize(64, 48);
}

void KvFrameView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void KvFrameView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QSize shown = m_image.size();
    // Only shrinks: 800 x 600 in a 400 x 400 widget becomes 400 x 300, drawn from (0, 50).
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}
