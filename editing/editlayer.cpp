// KvEditLayer: settings, resets and the stage chain that turns the source
// image into the adjusted image.
#include "editing/editlayer.h"

#include "editing/adjustments.h"
#include "filters/imagefilter.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "imaging/mapwords.h"
#include "imaging/orientation.h"
#include "imaging/pixel.h"

#include <QImage>

namespace {

const int kBinCount = 256;

bool isNeutral(const KvVec3& v)
{
    return v[0] == 1.0f && v[1] == 1.0f && v[2] == 1.0f;
}

// Makes image an image of source's size, format and metadata, keeping its
// buffer when it has that size and depth and no one else holds it.
void reuseBufferFor(QImage& image, const QImage& source)
{
    const bool fits = image.size() == source.size() && image.depth() == source.depth()
        && image.isDetached() && hasPlainWords(image) && hasPlainWords(source)
        && image.textKeys() == source.textKeys();
    if (!fits) {
        image = blankLike(source);
        return;
    }
    image.reinterpretAsFormat(source.format());
    copyMetadata(source, image);
}

} // namespace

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

void KvEditLayer::setImage(const QImage& image)
{
    setImage(QImage(image)); // shares the caller's pixels, so they are copied
}

void KvEditLayer::setImage(QImage&& image)
{
    resetSettings();
    // Every kernel relies on plain 32-bit words. A 16-bit file converts in
    // its own buffer, which then shrinks: no second image beside it.
    if (!hasPlainWords(image))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!image.isDetached())
        image = image.copy();
    *m_sourceImage = QImage(std::move(image)); // the caller's is left empty
    m_sourceOpaque = isOpaque(*m_sourceImage);
    // The adjusted image starts as the source with its alpha restored. Where
    // that changes no word it shares the source's buffer until the first
    // rebuild: one image less while a large file is still decoded beside it.
    if (restoringAlphaKeepsWords(*m_sourceImage)) {
        *m_adjustedImage = *m_sourceImage;
    } else {
        *m_adjustedImage = m_sourceImage->copy();
        restoreAlpha(*m_sourceImage, *m_adjustedImage);
    }
    computeHistograms();
    m_changeCount = 0;
    m_shownAsLoaded = true;
    m_sourceFile.clear();
}

KvEditLayer::Recipe KvEditLayer::currentRecipe() const
{
    Recipe r;
    r.settings = m_settings;
    r.filter = m_filter;
    r.filterRevision = m_filter ? m_filter->optionsRevision() : 0;
    return r;
}

void KvEditLayer::resetSettings()
{
    m_settings = KvLayerSettings();
    m_filter = nullptr;
    markChanged();
}

void KvEditLayer::resetAdjustment(const KvAdjustment& adjustment)
{
    ::resetAdjustment(adjustment, m_settings);
    // A filter reset leaves no filter chosen.
    if (m_settings.filterPos < 0)
        m_filter = nullptr;
    markChanged();
}

void KvEditLayer::resetLevels()
{
    resetAdjustment(*adjustmentById("levels"));
}

void KvEditLayer::resetColor()
{
    resetAdjustment(*adjustmentById("color"));
}

void KvEditLayer::resetBrightness()
{
    resetAdjustment(*adjustmentById("brightness"));
}

void KvEditLayer::resetOrientation()
{
    resetAdjustment(*adjustmentById("orientation"));
}

void KvEditLayer::resetFilter()
{
    resetAdjustment(*adjustmentById("filters"));
}

void KvEditLayer::setSettings(const KvLayerSettings& settings)
{
    m_settings = settings;
    markChanged();
}

void KvEditLayer::setLevelType(int type)
{
    m_settings.levels.type = type;
    markChanged();
}

void KvEditLayer::setLevelMin(float value)
{
    m_settings.levels.min = value;
    markChanged();
}

void KvEditLayer::setLevelMax(float value)
{
    m_settings.levels.max = value;
    markChanged();
}

void KvEditLayer::setLevelMidpoint(float value)
{
    m_settings.levels.mid = value;
    markChanged();
}

void KvEditLayer::setColorType(int type)
{
    m_settings.color.type = type;
    markChanged();
}

void KvEditLayer::setColorValues(float c1, float c2, float c3)
{
    m_settings.color.values.setValue(c1, c2, c3);
    markChanged();
}

void KvEditLayer::setBrightValues(float contrast, float brightness, float gamma)
{
    m_settings.bright.values.setValue(contrast, brightness, gamma);
    markChanged();
}

void KvEditLayer::setFlipDir(int dir)
{
    m_settings.orientation.flipDir = dir;
    markChanged();
}

void KvEditLayer::setRotStep(int step)
{
    m_settings.orientation.rotStep = step;
    markChanged();
}

void KvEditLayer::setFilter(KvImageFilter* filter, int pos)
{
    m_filter = filter;
    m_settings.filterPos = pos;
    markChanged();
}

void KvEditLayer::computeHistograms()
{
    // The levels curve reads the source histogram.
    forgetRecipe();
    histogramOf(*m_sourceImage, m_settings.levels.type, *m_sourceHistogram);
    m_histogramType = m_settings.levels.type;
    *m_displayHistogram = *m_sourceHistogram;
}

QImage* KvEditLayer::applyAdjustments()
{
    if (m_changeCount <= 0)
        return m_adjustedImage.get();

    QImage& adjusted = *m_adjustedImage;
    const Recipe recipe = currentRecipe();
    if (m_recipeValid && recipe == m_lastRecipe) {
        m_changeCount = 0; // the very same words as a rebuild
        return m_adjustedImage.get();
    }

    const QImage& source = *m_sourceImage;
    const KvLayerSettings& st = m_settings;
    const KvVec3& color = st.color.values;
    const KvVec3& bright = st.bright.values;
    KvColorStages stages;
    stages.color = !isNeutral(color);
    stages.colorType = st.color.type;
    stages.c1 = color[0];
    stages.c2 = color[1];
    stages.c3 = color[2];
    stages.bright = !isNeutral(bright);
    stages.contrast = bright[0];
    stages.brightness = bright[1];
    stages.offset = (bright[2] - 1.0f) * 0.5f;
    // The colour stages read the source and write every word of the adjusted
    // image, whose buffer is kept from the last rebuild when no one else
    // holds it; without them the words are copied in.
    reuseBufferFor(adjusted, source);
    const bool colorWrites = stages.color && (stages.colorType == 0 || stages.colorType == 1);
    if (colorWrites || stages.bright)
        colorStages(source, adjusted, stages);
    else
        copyWords(source, adjusted);
    if (m_filter) {
        // The same image in and out: a filter that can works in place, so
        // no third image is held beside the source and its input.
        m_filter->applyFilter(&adjusted, &adjusted, 0);
    }
    // Always: it also rebuilds the histograms the Levels graph shows. The
    // source's alpha comes back in the same pass.
    levelsAdjust(adjusted, st.levels.type, st.levels.min, st.levels.mid, st.levels.max,
                 *m_sourceHistogram, *m_levelsHistogram, *m_displayHistogram, m_sourceImage.get(),
                 m_sourceOpaque);
    if (st.orientation.flipDir != FlipNone || st.orientation.rotStep != Rotate0)
        orient(adjusted, adjusted, st.orientation.flipDir, st.orientation.rotStep);
    m_lastRecipe = recipe;
    m_recipeValid = true;
    m_shownAsLoaded = false;
    m_changeCount = 0;
    return m_adjustedImage.get();
}

QImage* KvEditLayer::reapplyAdjustments()
{
    forgetRecipe();
    m_changeCount = 1;
    return applyAdjustments();
}
