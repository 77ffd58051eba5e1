/*
 * Stretches a ready-made waveform image over the widget and draws the level lines on top, so they
 * show with or without an image.
 */
#include "host/scopewaveformview.h"

#include <QPainter>

KvScopeWaveformView::KvScopeWaveformView(QWidget* parent) : QWidget(parent)
{
    setObjectName("scopeWaveform");
    setMinimumSize(128, 64);
}

void KvScopeWaveformView::setWaveformImage(const QImage& image)
{
    m_image = image;
    update();
}

void KvScopeWaveformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    if (!m_image.isNull()) {
        // Smooth: the scope has far more columns or fewer than the view.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_image);
    }
    painter.setPen(QColor(255, 255, 255, 60));
    for (int q = 0; q <= 4; ++q) {
        // In a view 160 high the area runs from 2 to 157, giving lines at 157, 119, 80, 41 and 2.
        const int y = area.bottom() - (area.height() - 1) * q / 4;
        painter.drawLine(area.left(), y, area.right(), y);
    }
}
