// KvEditLayer: settings, resets and the stage chain that turns the source
// image into the adjusted image.
#include "editor/editlayer.h"

#include "imaging/coloradjust.h"
#include "filters/imagefilter.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"
#include "imaging/pixel.h"

#include <QImage>

#include <cstring>

namespace {

const int kBinCount = 256;

// All ones is the neutral setting for both colour and brightness. The comparison is exact, and a
// NaN counts as not neutral, so its stage runs.
bool isNeutral(const KvVec3& v)
{
    return v[0] == 1.0f && v[1] == 1.0f && v[2] == 1.0f;
}

// Bit patterns, so that only the very same values count as equal (NaN, -0).
quint32 bitsOf(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void bitsOf(const KvVec3& v, quint32 out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = bitsOf(v[i]);
}

} // namespace

// The images exist from the start, though null without a source, so applyAdjustments can return a
// valid pointer. The count is cleared because resetSettings has just marked a change.
KvEditLayer::KvEditLayer(const QImage* image)
    : m_sourceHistogram(std::make_unique<KvHistogramData>(kBinCount, 0.0f)),
      m_levelsHistogram(std::make_unique<KvHistogramData>(kBinCount, 0.0f)),
      m_displayHistogram(std::make_unique<KvHistogramData>(kBinCount, 0.0f)),
      m_sourceImage(std::make_unique<QImage>()), m_adjustedImage(std::make_unique<QImage>())
{
    resetSettings();
    m_changeCount = 0;
    if (image)
        setImage(*image);
}

KvEditLayer::~KvEditLayer() = default;

// Takes a new source and drops all settings. The QImage objects are assigned to, not replaced, so
// pointers from applyAdjustments stay valid. With neutral settings the adjusted image is already
// right, hence the count of 0 at the end.
void KvEditLayer::setImage(const QImage& image)
{
    resetSettings();
    // Every kernel relies on plain 32-bit words; the copy is taken once here.
    *m_sourceImage = withPlainWords(image).copy();
    *m_adjustedImage = m_sourceImage->copy();
    restoreAlpha(*m_sourceImage, *m_adjustedImage);
    computeHistograms();
    m_changeCount = 0;
}

// Compares floats by their bits, so a NaN setting equals itself and does not force a rebuild each
// time. A filter is matched by address and options revision, so changed options on the same filter
// count as a difference.
bool KvEditLayer::Recipe::operator==(const Recipe& o) const
{
    return levelType == o.levelType && std::memcmp(levelBits, o.levelBits, sizeof levelBits) == 0
        && colorType == o.colorType && std::memcmp(colorBits, o.colorBits, sizeof colorBits) == 0
        && std::memcmp(brightBits, o.brightBits, sizeof brightBits) == 0 && flipDir == o.flipDir
        && rotStep == o.rotStep && filter == o.filter && filterRevision == o.filterRevision;
}

// Must hold every setting the stage chain reads; one left out would let applyAdjustments return an
// outdated image. m_filterPos is absent because no stage uses it.
KvEditLayer::Recipe KvEditLayer::currentRecipe() const
{
    Recipe r;
    r.levelType = m_levelType;
    r.levelBits[0] = bitsOf(m_levelMin);
    r.levelBits[1] = bitsOf(m_levelMidpoint);
    r.levelBits[2] = bitsOf(m_levelMax);
    r.colorType = m_colorType;
    bitsOf(m_colorValues, r.colorBits);
    bitsOf(m_brightValues, r.brightBits);
    r.flipDir = m_flipDir;
    r.rotStep = m_rotStep;
    r.filter = m_filter;
    r.filterRevision = m_filter ? m_filter->optionsRevision() : 0;
    return r;
}

// The filter is let go, not deleted: the layer only borrows it. The single resets below repeat
// these defaults and must be kept in step with them.
void KvEditLayer::resetSettings()
{
    m_levelType = LevelValue;
    m_levelMin = 0.0f;
    m_levelMidpoint = 0.5f;
    m_levelMax = 1.0f;
    m_colorType = 0;
    m_colorValues.setValue(1.0f, 1.0f, 1.0f);
    m_brightValues.setValue(1.0f, 1.0f, 1.0f);
    m_flipDir = 0;
    m_rotStep = 0;
    m_filter = nullptr;
    m_filterPos = -1;
    markChanged();
}

void KvEditLayer::resetLevels()
{
    m_levelType = LevelValue;
    m_levelMin = 0.0f;
    m_levelMidpoint = 0.5f;
    m_levelMax = 1.0f;
    markChanged();
}

void KvEditLayer::resetColor()
{
    m_colorType = 0;
    m_colorValues.setValue(1.0f, 1.0f, 1.0f);
    markChanged();
}

void KvEditLayer::resetBrightness()
{
    m_brightValues.setValue(1.0f, 1.0f, 1.0f);
    markChanged();
}

void KvEditLayer::resetOrientation()
{
    m_flipDir = 0;
    m_rotStep = 0;
    markChanged();
}

void KvEditLayer::resetFilter()
{
    m_filter = nullptr;
    m_filterPos = -1;
    markChanged();
}

// Like the other setters, this only stores the value and marks a change; pixels wait for
// applyAdjustments. The source histogram is not recounted here: computeHistograms does that, for
// the type then set.
void KvEditLayer::setLevelType(int type)
{
    m_levelType = type;
    markChanged();
}

void KvEditLayer::setLevelMin(float value)
{
    m_levelMin = value;
    markChanged();
}

void KvEditLayer::setLevelMax(float value)
{
    m_levelMax = value;
    markChanged();
}

void KvEditLayer::setLevelMidpoint(float value)
{
    m_levelMidpoint = value;
    markChanged();
}

void KvEditLayer::setColorType(int type)
{
    m_colorType = type;
    markChanged();
}

void KvEditLayer::setColorValues(float c1, float c2, float c3)
{
    m_colorValues.setValue(c1, c2, c3);
    markChanged();
}

// The order matters: applyAdjustments reads contrast, brightness and gamma back as elements 0, 1
// and 2.
void KvEditLayer::setBrightValues(float contrast, float brightness, float gamma)
{
    m_brightValues.setValue(contrast, brightness, gamma);
    markChanged();
}

void KvEditLayer::setFlipDir(int dir)
{
    m_flipDir = dir;
    markChanged();
}

void KvEditLayer::setRotStep(int step)
{
    m_rotStep = step;
    markChanged();
}

// The filter must outlive its use here, as currentRecipe and applyAdjustments call it through this
// pointer.
void KvEditLayer::setFilter(KvImageFilter* filter, int pos)
{
    m_filter = filter;
    m_filterPos = pos;
    markChanged();
}

// The source histogram feeds the levels stage but is not part of the recipe, so the recipe is
// forgotten, or a match could bring back pixels made with the old one. The change count stays as
// it is.
void KvEditLayer::computeHistograms()
{
    // The levels curve reads the source histogram.
    forgetRecipe();
    histogramOf(*m_sourceImage, m_levelType, *m_sourceHistogram);
    *m_displayHistogram = *m_sourceHistogram;
}

// Returns at once without a pending change, reuses the last result when the recipe is the same,
// and otherwise runs all stages in turn: colour, brightness, filter, levels, alpha, orientation.
QImage* KvEditLayer::applyAdjustments()
{
    if (m_changeCount <= 0)
        return m_adjustedImage.get();

    QImage& adjusted = *m_adjustedImage;
    const Recipe recipe = currentRecipe();
    // Reached when settings were changed and put back between two calls, such as a level minimum
    // moved from 0 to 0.2 and back to 0.
    if (m_recipeValid && recipe == m_lastRecipe) {
        // The same words as a rebuild; only a display may have switched the
        // alpha buffer off since.
        if (adjusted.format() != QImage::Format(m_lastFormat))
            adjusted.reinterpretAsFormat(QImage::Format(m_lastFormat));
        m_changeCount = 0;
        return m_adjustedImage.get();
    }

    // Each rebuild starts from the untouched source, so adjustments never pile up on earlier ones.
    adjusted = m_sourceImage->copy();
    if (!isNeutral(m_colorValues))
        colorAdjust(adjusted, adjusted, m_colorType, m_colorValues[0], m_colorValues[1],
                    m_colorValues[2]);
    if (!isNeutral(m_brightValues)) {
        // Centres gamma on zero and halves it: 1.0 gives 0, 1.5 gives 0.25 and 0.5 gives -0.25.
        const float offset = (m_brightValues[2] - 1.0f) * 0.5f;
        brightAdjust(adjusted, adjusted, m_brightValues[0], m_brightValues[1], offset);
    }
    if (m_filter) {
        // A shared copy: the filter's first write to adjusted detaches it.
        const QImage input = adjusted;
        m_filter->applyFilter(&input, &adjusted, 0);
    }
    // Always: it also rebuilds the histograms the Levels graph shows.
    levelsAdjust(adjusted, m_levelType, m_levelMin, m_levelMidpoint, m_levelMax, *m_sourceHistogram,
                 *m_levelsHistogram, *m_displayHistogram);
    // Has to come before orient: afterwards the pixels no longer lie where they do in the source.
    restoreAlpha(*m_sourceImage, adjusted);
    if (m_flipDir != 0 || m_rotStep != 0)
        orient(adjusted, adjusted, m_flipDir, m_rotStep);
    // Stores the recipe taken before the stages ran, so a filter whose revision changes while it
    // works leads to a rebuild at the next marked change.
    m_lastRecipe = recipe;
    m_lastFormat = adjusted.format();
    m_recipeValid = true;
    m_changeCount = 0;
    return m_adjustedImage.get();
}

// Defeats both shortcuts of applyAdjustments: the forgotten recipe cannot match and the count of 1
// gets past the first test. The result is a full rebuild even with unchanged settings.
QImage* KvEditLayer::reapplyAdjustments()
{
    forgetRecipe();
    m_changeCount = 1;
    return applyAdjustments();
}
