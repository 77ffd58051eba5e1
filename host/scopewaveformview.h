// KvScopeWaveformView: the Scopes panel's waveform, drawn to fill the view
// with level 0 at the bottom and a line at every quarter.
#pragma once

#include <QImage>
#include <QWidget>

class KvScopeWaveformView : public QWidget
{
    Q_OBJECT
public:
    explicit KvScopeWaveformView(QWidget* parent = nullptr);

    // An image from kvWaveformImage; a null one draws the frame alone.
    void setWaveformImage(const QImage& image);
    QImage waveformImage() const { return m_image; }

    QSize sizeHint() const override { return QSize(256, 160); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
