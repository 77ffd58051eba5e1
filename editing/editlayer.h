// KvEditLayer: one layer of the Render Editor: the image as loaded, the same
// image after the layer's adjustments, every adjustment setting and the
// three histograms the Levels tab works with. A float source (EXR, HDR) is
// kept beside its source image, which is then its mapping to 8 bits.
#pragma once

#include "editing/layerfloatsource.h"
#include "editing/layersettings.h"

#include <QString>
#include <QtGlobal>

#include <climits>
#include <memory>

class QImage;
struct KvAdjustment;
struct KvField;
class KvHistogramData;
class KvImageFilter;

class KvEditLayer
{
public:
    explicit KvEditLayer(const QImage* image = nullptr);
    ~KvEditLayer();
    KvEditLayer(const KvEditLayer&) = delete;
    KvEditLayer& operator=(const KvEditLayer&) = delete;

    // Loads a copy of the image (converted to 32 bits), resets every setting
    // and shows it untouched: changeCount is 0 afterwards.
    void setImage(const QImage& image);
    // The same, taking over an image that owns its pixels (a decoded file):
    // held nowhere else, it is converted in its own buffer and not copied.
    void setImage(QImage&& image);
    // A float source, `layer` of its file ("" the default one): kept as it
    // is, and mapped with the default mapping to the source image, as
    // setImage takes one. False (nothing changed) when mapping fails.
    bool setFloatImage(KvFloatImage&& image, const QString& layer = QString());
    // The float source, or null for an 8-bit one.
    const KvFloatImage* floatImage() const { return m_float.image(); }
    // Back to the image as loaded with default settings, nothing pending: a
    // float source's default layer mapped by default.
    void showFloatAsLoaded();
    // Where a float source's other layers are read from and how large they
    // may be, and the OpenColorIO config its views use (empty: $OCIO).
    void setFloatReadLimit(const QSize& maxSize) { m_float.setReadLimit(maxSize); }
    void setOcioConfig(const QString& path) { m_float.setOcioConfig(path); }
    // Why the last change of the source mapping could not be shown (the
    // source image then stays as it was); empty when it was.
    const QString& sourceError() const { return m_float.error(); }
    // Counts the source images the layer has shown (a new image, a new
    // mapping), so that views of it know when to follow.
    quint64 sourceRevision() const { return m_sourceRevision; }

    // Each reset and each setter marks the layer changed, even when the
    // value stored is the one already held.
    void resetSettings();
    // One adjustment's settings (the tab's, for Reset Current Tab).
    void resetAdjustment(const KvAdjustment& adjustment);
    // The levels output range that a loaded image and the resets start from
    // (the editor's preference); a layer without an image takes it at once.
    void setStartLevelsRange(int outputRange);
    int startLevelsRange() const { return m_startLevelsRange; }
    void resetLevels();
    void resetColor();
    void resetBrightness();
    void resetOrientation();
    void resetFilter();

    // All settings at once, as kvedit gives them; the filter pointer stays
    // the caller's to set with setFilter.
    void setSettings(const KvLayerSettings& settings);
    const KvLayerSettings& settings() const { return m_settings; }

    void setLevelType(int type);
    void setLevelMin(float value);
    void setLevelMax(float value);
    void setLevelMidpoint(float value);
    void setColorType(int type);
    void setColorValues(float c1, float c2, float c3);
    void setBrightValues(float contrast, float brightness, float gamma);
    // Any registered field: part is a Triple's value (0 otherwise).
    void setNumber(const KvField& field, int part, float value);
    void setChoice(const KvField& field, int id);
    void setText(const KvField& field, const QString& text);
    void setFlipDir(int dir);
    void setRotStep(int step);
    // The filter is not owned: it belongs to the editor's filter list.
    void setFilter(KvImageFilter* filter, int pos);

    // Source histogram for levelType, copied into the display histogram.
    void computeHistograms();
    // The levels type the source histogram was last computed for.
    int histogramType() const { return m_histogramType; }
    // Rebuilds the adjusted image when the layer is marked changed.
    QImage* applyAdjustments();
    // Rebuilds it whatever the change count (a filter's own options changed).
    QImage* reapplyAdjustments();
    // No stage has run since the image was set: the adjusted image is the
    // image as loaded, which even the levels at their defaults would remap.
    bool isShownAsLoaded() const { return m_shownAsLoaded; }
    // The file the source image was read from, so that a command line can
    // read it again; setImage forgets it (empty: none known).
    void setSourceFile(const QString& file) { m_sourceFile = file; }
    // The image loaded had more than 8 bits a channel before its conversion
    // (a float source has).
    bool sourceDeeperThan8Bits() const { return m_sourceDeep; }
    const QString& sourceFile() const { return m_sourceFile; }

    int changeCount() const { return m_changeCount; }
    int levelType() const { return m_settings.levels.type; }
    float levelMin() const { return m_settings.levels.min; }
    float levelMax() const { return m_settings.levels.max; }
    float levelMidpoint() const { return m_settings.levels.mid; }
    // These objects live as long as the layer; only their contents change,
    // so views may keep the pointers.
    KvHistogramData* sourceHistogram() const { return m_sourceHistogram.get(); }
    KvHistogramData* levelsHistogram() const { return m_levelsHistogram.get(); }
    KvHistogramData* displayHistogram() const { return m_displayHistogram.get(); }
    int colorType() const { return m_settings.color.type; }
    const KvVec3& colorValues() const { return m_settings.color.values; }
    const KvVec3& brightValues() const { return m_settings.bright.values; }
    int flipDir() const { return m_settings.orientation.flipDir; }
    int rotStep() const { return m_settings.orientation.rotStep; }
    KvImageFilter* filter() const { return m_filter; }
    int filterPos() const { return m_settings.filterPos; }
    QImage* sourceImage() const { return m_sourceImage.get(); }
    QImage* adjustedImage() const { return m_adjustedImage.get(); }

private:
    // Everything the adjusted image is made from besides the source image.
    struct Recipe
    {
        KvLayerSettings settings;
        const KvImageFilter* filter = nullptr;
        quint64 filterRevision = 0;
        bool operator==(const Recipe& other) const
        {
            return settings == other.settings && filter == other.filter
                && filterRevision == other.filterRevision;
        }
    };

    void markChanged() { ++m_changeCount; }
    // The source image taken over and shown as loaded (setImage's work).
    void adoptSource(QImage&& image);
    // A float source mapped anew when the mapping asks for another.
    void refreshFloatSource();
    Recipe currentRecipe() const;
    void forgetRecipe() { m_recipeValid = false; }

    int m_changeCount = 0;
    KvLayerSettings m_settings;
    int m_startLevelsRange = LevelsSourceRange;
    std::unique_ptr<KvHistogramData> m_sourceHistogram;
    int m_histogramType = INT_MIN;
    std::unique_ptr<KvHistogramData> m_levelsHistogram;
    std::unique_ptr<KvHistogramData> m_displayHistogram;
    KvImageFilter* m_filter = nullptr;
    std::unique_ptr<QImage> m_sourceImage;
    std::unique_ptr<QImage> m_adjustedImage;
    bool m_sourceOpaque = true; // every alpha byte of the source is 255
    bool m_sourceDeep = false;

    // The recipe of the last full recomputation. Writing back a
    // value already held (as the editor's controls do whenever they are
    // brought in line with a layer) marks the layer changed; the stage chain
    // would then rebuild the very same image, so it is skipped.
    Recipe m_lastRecipe;
    bool m_recipeValid = false;
    bool m_shownAsLoaded = true;
    QString m_sourceFile;

    KvLayerFloatSource m_float;
    quint64 m_sourceRevision = 0;
};
