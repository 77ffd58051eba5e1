// The Levels tab's histogram graph.
#include "editor/histogramgraphwgt.h"

#include "imaging/histogramdata.h"
#include "imaging/pixel.h"

#include <QPainter>

#include <cmath>

KvHistogramGraphWgt::KvHistogramGraphWgt(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
}

KvHistogramGraphWgt::~KvHistogramGraphWgt()
{
    clearHistogram();
}

void KvHistogramGraphWgt::setHistogram(KvHistogramData* data, bool owns)
{
    histogram = data;
    ownsHistogram = owns;
}

void KvHistogramGraphWgt::clearHistogram()
{
    if (ownsHistogram)
        delete histogram;
    histogram = nullptr;
    ownsHistogram = false;
}

bool KvHistogramGraphWgt::isDrawable(const KvHistogramData* data)
{
    // A NaN largest bin compares false with everything: draw nothing then.
    return data && data->binCount() > 0 && data->maxCount() >= 1.0f;
}

int KvHistogramGraphWgt::columnTop(const KvHistogramData& data, int x, int w, int h, bool log)
{
    const int n = data.binCount();
    const double t = double(x) / double(w - 1); // NaN for a single column: bin 0 is not hit
    const int i = truncToInt(double(n - 1) * t + 0.5);
    const int count = i >= 0 && i < n ? truncToInt(data.bin(i)) : 0;
    const double m = data.maxCount();
    double v = 0.0;
    if (log) {
        const double lnCount = count > 0 ? std::log(double(count)) : 0.0;
        const double lnMax = m > 0.0 ? std::log(m) : 0.0;
        // A largest bin of exactly 1 gives ln(m) = 0: its bins are all 0 or 1,
        // so an occupied bin is drawn at full height, as on the linear scale.
        if (lnMax != 0.0)
            v = lnCount / lnMax;
        else
            v = m > 0.0 ? double(count) / m : lnCount;
    } else {
        v = double(count) / m;
    }
    return truncToInt(double(h) - v * double(h - 20));
}

void KvHistogramGraphWgt::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setBackground(QBrush(Qt::white));
    painter.setPen(Qt::black);
    if (!isDrawable(histogram)) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No Image"));
        return;
    }
    const QRect contents = contentsRect();
    const int w = contents.width();
    const int h = contents.height();
    if (w < 1)
        return;
    // Lines in the widget's own coordinates: the frame's offset is not added.
    for (int x = 0; x < w; ++x)
        painter.drawLine(x, h, x, columnTop(*histogram, x, w, h, logScale));
}
