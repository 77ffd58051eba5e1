// Histogram types, the colour measure behind them, the levels curve and
// the levels stage.
#pragma once

#include "imaging/histogramdata.h"

class QImage;

// Histogram type ids; every id not listed measures luminance.
enum KvLevelType {
    LevelRgbAverage = 0,
    LevelRed = 1,
    LevelGreen = 2,
    LevelBlue = 3,
    LevelRgbLow = 4,
    LevelRgbHigh = 5,
    LevelHue = 6,
    LevelSaturation = 7,
    LevelValue = 8,
    LevelLuminance = 9
};

// Where the levels curve sends min and max: the source histogram's own
// range (its lowPos and highPos), or 0 and 1, which leaves an image
// unchanged at the default min, mid and max.
enum KvLevelsOutputRange { LevelsSourceRange = 0, LevelsFullRange = 1 };

// Fills histogram (updated in place) with the measure of every pixel.
void histogramOf(const QImage& image, int levelType, KvHistogramData& histogram);

// The points that define a levels curve.
struct KvLevelsCurvePoints
{
    float min, mid, max; // input side
    float low, high, middle; // output side
};

// The levels curve: min, mid and max on the input side go to the source
// histogram's lowPos, midPos and highPos on the output side (to 0, midPos
// and 1 for the full range).
class KvLevelsCurve
{
public:
    KvLevelsCurve(float min, float mid, float max, const KvHistogramData& source,
                  int outputRange = LevelsSourceRange)
        : m_min(min), m_mid(mid), m_max(max),
          m_low(outputRange == LevelsFullRange ? 0.0f : source.lowPos()),
          m_high(outputRange == LevelsFullRange ? 1.0f : source.highPos()),
          m_middle(source.midPos()), m_full(outputRange == LevelsFullRange)
    {
    }
    explicit KvLevelsCurve(const KvLevelsCurvePoints& p)
        : m_min(p.min), m_mid(p.mid), m_max(p.max), m_low(p.low), m_high(p.high), m_middle(p.middle)
    {
    }

    float map(float x) const;
    KvLevelsCurvePoints points() const { return {m_min, m_mid, m_max, m_low, m_high, m_middle}; }
    // The full range at the default min, mid and max: every measure maps to
    // itself, so no pixel is to change, not even by an HSV round trip.
    bool keepsImage() const
    {
        return m_full && m_min == 0.0f && m_mid == m_middle && m_max == 1.0f;
    }

private:
    float m_min;
    float m_mid;
    float m_max;
    float m_low;
    float m_high;
    float m_middle;
    bool m_full = false;
};

// Remaps source into levels and display (both updated in place, never
// replaced) and every pixel of image by the curve; keeps alpha. Given an
// alphaSource, each row then gets restoreAlpha from it in the same pass (the
// words of restoreAlpha(*alphaSource, image) afterwards). alphaSourceOpaque
// says that every alpha byte of alphaSource is 255 (or that it has no alpha
// channel): its rows are then not read.
void levelsAdjust(QImage& image, int levelType, const KvLevelsCurve& curve,
                  const KvHistogramData& source, KvHistogramData& levels, KvHistogramData& display,
                  const QImage* alphaSource = nullptr, bool alphaSourceOpaque = false);
// The same with the curve of min, mid and max over source's own range.
void levelsAdjust(QImage& image, int levelType, float min, float mid, float max,
                  const KvHistogramData& source, KvHistogramData& levels, KvHistogramData& display,
                  const QImage* alphaSource = nullptr, bool alphaSourceOpaque = false);
