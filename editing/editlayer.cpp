// KvEditLayer: settings, resets and the stage chain that turns the source
// image into the adjusted image.
#include "editing/editlayer.h"

#include "editing/adjustments.h"
#include "editing/adjustmentstage.h"
#include "fileio/codecbuffers.h"
#include "filters/imagefilter.h"
#include "imaging/histogramdata.h"
#include "imaging/imagediff.h"
#include "imaging/levels.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QImage>

namespace {

const int kBinCount = 256;

// An image to write every word of, like blankLike; where the thread keeps
// its codec buffers (a sequence's job), one kept from frame to frame.
QImage blankFrameLike(const QImage& source)
{
    if (!KvCodecBuffers::keptOnThisThread())
        return blankLike(source);
    QImage out = KvCodecBuffers::image(source.width(), source.height(), source.format());
    if (!out.isNull())
        copyMetadata(source, out);
    return out;
}

// Makes image an image of source's size, format and metadata, keeping its
// buffer when it has that size and depth and no one else holds it.
void reuseBufferFor(QImage& image, const QImage& source)
{
    const bool fits = image.size() == source.size() && image.depth() == source.depth()
        && image.isDetached() && hasPlainWords(image) && hasPlainWords(source)
        && image.textKeys() == source.textKeys();
    if (!fits) {
        image = blankFrameLike(source);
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
    m_float.reset();
    adoptSource(std::move(image));
}

bool KvEditLayer::setFloatImage(KvFloatImage&& image, const QString& layer)
{
    QImage mapped;
    if (!m_float.take(std::move(image), layer, mapped))
        return false;
    adoptSource(std::move(mapped));
    m_sourceDeep = true;
    return true;
}

void KvEditLayer::showFloatAsLoaded()
{
    const QString file = m_sourceFile;
    resetSettings();
    refreshFloatSource();
    QImage source = std::move(*m_sourceImage);
    *m_sourceImage = QImage();
    adoptSource(std::move(source));
    m_sourceDeep = true;
    m_sourceFile = file;
}

void KvEditLayer::refreshFloatSource()
{
    if (!m_float.follow(m_settings.source, m_sourceFile, *m_sourceImage))
        return;
    ++m_sourceRevision;
    m_sourceOpaque = isOpaque(*m_sourceImage);
    computeHistograms();
}

void KvEditLayer::adoptSource(QImage&& image)
{
    ++m_sourceRevision;
    resetSettings();
    m_sourceDeep = hasMoreThan8BitChannels(image);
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
    m_settings.levels.outputRange = m_startLevelsRange;
    m_filter = nullptr;
    markChanged();
}

void KvEditLayer::resetAdjustment(const KvAdjustment& adjustment)
{
    ::resetAdjustment(adjustment, m_settings);
    if (&adjustment == adjustmentById("levels"))
        m_settings.levels.outputRange = m_startLevelsRange;
    // A filter reset leaves no filter chosen.
    if (m_settings.filterPos < 0)
        m_filter = nullptr;
    markChanged();
}

void KvEditLayer::setStartLevelsRange(int outputRange)
{
    m_startLevelsRange = outputRange;
    if (m_sourceImage->isNull())
        m_settings.levels.outputRange = outputRange;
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

void KvEditLayer::setNumber(const KvField& field, int part, float value)
{
    field.number(m_settings)[part] = value;
    markChanged();
}

void KvEditLayer::setChoice(const KvField& field, int id)
{
    *field.choice(m_settings) = id;
    markChanged();
}

void KvEditLayer::setText(const KvField& field, const QString& text)
{
    *field.text(m_settings) = text;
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

    // A float source is mapped anew first, which changes the recipe when
    // it changes the source image.
    refreshFloatSource();
    QImage& adjusted = *m_adjustedImage;
    const Recipe recipe = currentRecipe();
    if (m_recipeValid && recipe == m_lastRecipe) {
        m_changeCount = 0; // the very same words as a rebuild
        return m_adjustedImage.get();
    }

    // The adjusted image keeps its buffer from the last rebuild when no one
    // else holds it; the stages run in registry order.
    reuseBufferFor(adjusted, *m_sourceImage);
    const KvStage stage{
        *m_sourceImage,     adjusted,           m_settings,          m_filter,
        *m_sourceHistogram, *m_levelsHistogram, *m_displayHistogram, m_sourceOpaque};
    for (const KvAdjustment* a : adjustments()) {
        if (a->stage)
            a->stage(stage);
    }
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
