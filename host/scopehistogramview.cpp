/*
 * Paints the histograms of an image in one widget, with red, green and blue as filled shapes and
 * the luminance as a line on top. setHistograms() keeps a copy and asks for a repaint.
 * paintEvent() then finds the tallest bin of all traces and gives its logarithm to outlineOf(), so
 * the outlines share one vertical scale.
 */
#include "host/scopehistogramview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The outline of one histogram over `area`: bin i spans its share of the
// width, its height log(1 + count) against the tallest bin of all traces.
QPainterPath outlineOf(const KvHistogramData& histogram, const QRectF& area, double logMax)
{
    QPainterPath path(area.bottomLeft());
    const int bins = histogram.binCount();
    for (int i = 0; i < bins; ++i) {
        // With a tallest bin of 999, a bin of 9 reaches log(10) / log(1000), a third of the
        // height, where a linear scale would give it under one percent. An empty bin stays at 0.
        const double h = logMax > 0.0 ? std::log1p(double(histogram.bin(i))) / logMax : 0.0;
        const double y = area.bottom() - h * area.height();
        path.lineTo(area.left() + area.width() * i / bins, y);
        path.lineTo(area.left() + area.width() * (i + 1) / bins, y);
    }
    path.lineTo(area.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

KvScopeHistogramView::KvScopeHistogramView(QWidget* parent) : QWidget(parent)
{
    setObjectName("scopeHistogram");
    setMinimumSize(128, 64);
}

void KvScopeHistogramView::setHistograms(const Histograms& histograms)
{
    m_histograms = histograms;
    update();
}

void KvScopeHistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    float maxCount = 0.0f;
    for (const KvHistogramData& h : m_histograms)
        maxCount = std::max(maxCount, h.maxCount());
    // With nothing counted only the black ground is left; past this point logMax is above 0.
    if (maxCount <= 0.0f)
        return;
    const double logMax = std::log1p(double(maxCount));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Colours add where the shapes overlap: red and green give (200, 200, 0), all three a grey of
    // 200.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const QColor colours[] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200)};
    // The trace is also the index into colours, so ScopeRed to ScopeBlue have to stay 0 to 2 in
    // this order.
    for (int t = ScopeRed; t <= ScopeBlue; ++t) {
        painter.setBrush(colours[t]);
        painter.drawPath(outlineOf(m_histograms[size_t(t)], area, logMax));
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.drawPath(outlineOf(m_histograms[ScopeLuminance], area, logMax));
}
