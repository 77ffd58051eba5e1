// KvImageFilterColorGray: Convert To Gray, measuring the grey level in one of seven ways.
#pragma once

#include "filters/imagefiltercolor.h"

class KvImageFilterColorGray : public KvImageFilterColor
{
    Q_OBJECT
public:
    // Modes; any value outside 0 to 5 measures like Gamma.
    enum GrayMode {
        RgbAverage = 0,
        RgbHigh = 1,
        RgbLow = 2,
        Hue = 3,
        Saturation = 4,
        Value = 5,
        Gamma = 6
    };

    explicit KvImageFilterColorGray(const QString& name);

    // Every pixel becomes an opaque grey; a null or empty input leaves dst as it was.
    void applyColor(const QImage* src, QImage* dst, int option) override;
    // Seven mode buttons; building emits nothing.
    QWidget* buildOptionsWidget(QWidget* parent) override;

    // Plain state access for callers without a panel (batch tools); emits nothing
    // but counts in optionsRevision().
    int getGrayMode() const { return grayMode; }
    void setGrayMode(int mode)
    {
        grayMode = mode;
        noteOptionsChanged();
    }

public slots:
    void radioChanged(int newValue);

protected:
    int grayMode = Gamma;
};
