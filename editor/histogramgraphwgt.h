// KvHistogramGraphWgt: the Levels tab's graph, one column per bin on a
// logarithmic scale, or "No Image" when there is nothing to draw.
#pragma once

#include <QFrame>

class KvHistogramData;

class KvHistogramGraphWgt : public QFrame
{
    Q_OBJECT
public:
    explicit KvHistogramGraphWgt(QWidget* parent = nullptr, const char* name = nullptr,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~KvHistogramGraphWgt() override;

    // Shows `data`; with `owns` set the widget destroys it in clearHistogram().
    // The previous record is not released here: call clearHistogram() first.
    void setHistogram(KvHistogramData* data, bool owns);
    void clearHistogram();

    KvHistogramData* getHistogram() const { return histogram; }
    bool getOwnsHistogram() const { return ownsHistogram; }
    bool getLogScale() const { return logScale; }

    // The row column x's line reaches, for a graph of width w and height h
    // (the contents' size): the bottom line h for an empty bin, h - 20 for
    // the fullest one. histogram must hold at least one bin with a largest
    // value of 1.0 or more.
    static int columnTop(const KvHistogramData& histogram, int x, int w, int h, bool logScale);
    // Whether the histogram is drawn at all; "No Image" shows otherwise.
    static bool isDrawable(const KvHistogramData* histogram);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KvHistogramData* histogram = nullptr;
    bool ownsHistogram = false;
    bool logScale = true;
};
