// KvScopeHistogramView: the Scopes panel's histogram, red, green and blue
// overlaid (where they meet their colours add up) and the luminance as a
// white line, on a logarithmic count scale.
#pragma once

#include "imaging/histogramdata.h"
#include "imaging/scopetrace.h"

#include <QWidget>

#include <array>

class KvScopeHistogramView : public QWidget
{
    Q_OBJECT
public:
    using Histograms = std::array<KvHistogramData, kScopeTraces>;

    explicit KvScopeHistogramView(QWidget* parent = nullptr);

    // Empty histograms draw nothing but the frame.
    void setHistograms(const Histograms& histograms);
    const Histograms& histograms() const { return m_histograms; }

    QSize sizeHint() const override { return QSize(256, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Histograms m_histograms;
};
