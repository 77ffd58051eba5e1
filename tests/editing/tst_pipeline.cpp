// The edit layer (settings, stage chain), the editor state record and the
// composition of the result image, on small images built in code.
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/editorstate.h"
#include "editing/filtertable.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/standardfilters.h"
#include "imaging/comparecanvas.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "tests/common/imagewords.h"
#include "tests/common/threadcounts.h"

#include <QtTest>

#include <functional>
#include <vector>

Q_DECLARE_METATYPE(KvVec3)
Q_DECLARE_METATYPE(std::vector<QRgb>)

namespace {

void checkDefaultSettings(const KvEditLayer& layer)
{
    QCOMPARE(layer.levelType(), 8);
    QCOMPARE(layer.levelMin(), 0.0f);
    QCOMPARE(layer.levelMidpoint(), 0.5f);
    QCOMPARE(layer.levelMax(), 1.0f);
    QCOMPARE(layer.colorType(), 0);
    QCOMPARE(layer.colorValues(), KvVec3(1.0f, 1.0f, 1.0f));
    QCOMPARE(layer.brightValues(), KvVec3(1.0f, 1.0f, 1.0f));
    QCOMPARE(layer.flipDir(), 0);
    QCOMPARE(layer.rotStep(), 0);
    QVERIFY(!layer.filter());
    QCOMPARE(layer.filterPos(), -1);
}

void modifyEverything(KvEditLayer& layer, KvImageFilter* filter)
{
    layer.setLevelType(1);
    layer.setLevelMin(0.1f);
    layer.setLevelMidpoint(0.4f);
    layer.setLevelMax(0.9f);
    layer.setColorType(1);
    layer.setColorValues(2.0f, 0.5f, 1.5f);
    layer.setBrightValues(0.5f, 2.0f, 3.0f);
    layer.setFlipDir(2);
    layer.setRotStep(3);
    layer.setFilter(filter, 6);
}

} // namespace

class TestPipeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { createStandardFilters(m_filters, nullptr, nullptr); }
    void newLayerDefaults();
    void compareCanvasSameOnAnyThreadCount();
    void newEditorStateDefaults();
    void setImageShowsExactCopyWithDefaults();
    void setImageSharesTheSourceWhereAlphaChangesNothing();
    void setImageConvertsTo32Bits_data();
    void setImageConvertsTo32Bits();
    void everySetterAndResetMarksChanged();
    void resetsRestoreTheirGroupOnly();
    void levelsValuesKeepNoOrder();
    void stageOrder_data();
    void stageOrder();
    void firstChangeRunsLevelsAtDefaults();
    void levelTypeChangeWaitsForComputeHistograms();
    void stateSwapAndActiveLayer();
    void stateOwnsCompareImagesItIsGiven();
    void blendNoneShowsActiveLayer();
    void blendUsesStoredImagesAtPrimarySize_data();
    void blendUsesStoredImagesAtPrimarySize();
    void emptyLayersGiveNoResult();
    void writingBackHeldValuesKeepsTheResult();
    void rebuildReusesItsBufferButNeverAHeldOne();
    void refreshSameOnAnyThreadCount();

private:
    KvImageFilterList m_filters;
};

void TestPipeline::newLayerDefaults()
{
    KvEditLayer layer;
    QCOMPARE(layer.changeCount(), 0);
    checkDefaultSettings(layer);
    QVERIFY(layer.sourceImage() && layer.sourceImage()->isNull());
    QVERIFY(layer.adjustedImage() && layer.adjustedImage()->isNull());
    for (KvHistogramData* h :
         {layer.sourceHistogram(), layer.levelsHistogram(), layer.displayHistogram()}) {
        QVERIFY(h);
        QCOMPARE(*h, KvHistogramData(256, 0.0f));
    }
    // Nothing to recompute: an empty layer stays empty.
    layer.setBrightValues(2.0f, 1.0f, 1.0f);
    QVERIFY(layer.applyAdjustments()->isNull());
}

void TestPipeline::newEditorStateDefaults()
{
    KvEditorState state;
    QCOMPARE(state.activeLayer, 0);
    QCOMPARE(state.albumContextIndex, -1);
    QVERIFY(state.primaryLayer && state.secondaryLayer
            && state.primaryLayer != state.secondaryLayer);
    QVERIFY(state.primaryLayer->sourceImage()->isNull());
    QVERIFY(state.secondaryLayer->sourceImage()->isNull());
    QVERIFY(state.resultImage && state.resultImage->isNull());
    QCOMPARE(state.suppressUpdates, 0);
    QCOMPARE(state.blend.type, 0);
    QCOMPARE(state.blend.strength, 1.0f);
    QCOMPARE(state.blend.start, 0.25f);
    QCOMPARE(state.blend.end, 0.75f);
    QCOMPARE(state.blend.alignH, 1);
    QCOMPARE(state.blend.alignV, 32);
    QVERIFY(!state.compareImage0 && !state.compareImage1);
    QVERIFY(!state.compareOwns0 && !state.compareOwns1);
    QCOMPARE(state.compareType, 1);
    QCOMPARE(state.compareChoice0, -1);
    QCOMPARE(state.compareChoice1, -1);
    QCOMPARE(state.compareAlbumBase, 0);
    QCOMPARE(state.compareToggle, 0);
    QCOMPARE(state.resultsZoom, 1.0f);
    QCOMPARE(state.compareZoom, 1.0f);
    QCOMPARE(state.fitRequest, false);
}

void TestPipeline::setImageShowsExactCopyWithDefaults()
{
    const QImage image = rowImage({0xFF102030, 0x80C8A000, 0x00FFFFFF});
    KvEditLayer layer;
    modifyEverything(layer, m_filters[6].get());
    const QImage* source = layer.sourceImage();
    const QImage* adjusted = layer.adjustedImage();
    const KvHistogramData* display = layer.displayHistogram();

    layer.setImage(image);
    QCOMPARE(layer.changeCount(), 0);
    checkDefaultSettings(layer);
    // The objects stay; views keep pointers to them.
    QCOMPARE(layer.sourceImage(), source);
    QCOMPARE(layer.adjustedImage(), adjusted);
    QCOMPARE(layer.displayHistogram(), display);
    COMPARE_WORDS(storedWords(*source), storedWords(image));
    COMPARE_WORDS(storedWords(*adjusted), storedWords(image));
    QVERIFY(source->bits() != image.constBits());

    KvHistogramData value;
    histogramOf(image, 8, value);
    QCOMPARE(*layer.sourceHistogram(), value);
    QCOMPARE(*layer.displayHistogram(), value);

    // Unchanged, so nothing is recomputed: the image shows as loaded.
    COMPARE_WORDS(storedWords(*layer.applyAdjustments()), storedWords(image));

    layer.setImage(QImage());
    QVERIFY(source->isNull() && adjusted->isNull());
    QCOMPARE(layer.changeCount(), 0);
}

// The adjusted image starts as the source's own buffer where restoring the
// alpha changes no word (ARGB32, or RGB32 whose alpha bytes are all set), and
// as a copy with its alpha bytes set where an RGB32 word holds another.
void TestPipeline::setImageSharesTheSourceWhereAlphaChangesNothing()
{
    KvEditLayer layer;
    layer.setImage(rowImage({0xFF102030, 0x80C8A000, 0x00FFFFFF}));
    QCOMPARE(layer.adjustedImage()->constBits(), layer.sourceImage()->constBits());
    layer.setImage(rowImage({0xFF102030, 0xFFC8A000}, QImage::Format_RGB32));
    QCOMPARE(layer.adjustedImage()->constBits(), layer.sourceImage()->constBits());

    // setPixel stores RGB32 words opaque: the other alpha byte goes in raw.
    QImage junk = rowImage({0xFF102030, 0xFFC8A000}, QImage::Format_RGB32);
    reinterpret_cast<QRgb*>(junk.scanLine(0))[0] = 0x12102030u;
    layer.setImage(junk);
    QVERIFY(layer.adjustedImage()->constBits() != layer.sourceImage()->constBits());
    COMPARE_WORDS(storedWords(*layer.adjustedImage()), (std::vector<QRgb>{0xFF102030, 0xFFC8A000}));
    COMPARE_WORDS(storedWords(*layer.sourceImage()), storedWords(junk));

    // The first rebuild writes a buffer of its own: the source keeps its words.
    layer.setImage(rowImage({0xFF102030, 0x80C8A000}));
    layer.setColorType(0);
    layer.setColorValues(2.0f, 1.0f, 1.0f);
    layer.applyAdjustments();
    COMPARE_WORDS(storedWords(*layer.sourceImage()), (std::vector<QRgb>{0xFF102030, 0x80C8A000}));
}

void TestPipeline::setImageConvertsTo32Bits_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("expected");
    QTest::newRow("rgb888") << int(QImage::Format_RGB888) << int(QImage::Format_RGB32);
    QTest::newRow("premultiplied")
        << int(QImage::Format_ARGB32_Premultiplied) << int(QImage::Format_ARGB32);
    QTest::newRow("rgba8888") << int(QImage::Format_RGBA8888) << int(QImage::Format_ARGB32);
    QTest::newRow("argb32 kept") << int(QImage::Format_ARGB32) << int(QImage::Format_ARGB32);
    QTest::newRow("rgb32 kept") << int(QImage::Format_RGB32) << int(QImage::Format_RGB32);
    // What 16-bit and grey files decode to.
    QTest::newRow("rgba64") << int(QImage::Format_RGBA64) << int(QImage::Format_ARGB32);
    QTest::newRow("rgbx64") << int(QImage::Format_RGBX64) << int(QImage::Format_RGB32);
    QTest::newRow("rgba64 premultiplied")
        << int(QImage::Format_RGBA64_Premultiplied) << int(QImage::Format_ARGB32);
    QTest::newRow("grayscale16") << int(QImage::Format_Grayscale16) << int(QImage::Format_RGB32);
    QTest::newRow("indexed8") << int(QImage::Format_Indexed8) << int(QImage::Format_ARGB32);
}

// A copy, or the image itself taken over and converted in its own buffer:
// the same words either way, and the caller's shared image left as it was.
void TestPipeline::setImageConvertsTo32Bits()
{
    QFETCH(int, format);
    QFETCH(int, expected);
    const QImage image = rowImage({0xFF336699, 0xFFFFFFFF}).convertToFormat(QImage::Format(format));
    KvEditLayer layer(&image);
    QCOMPARE(int(layer.sourceImage()->format()), expected);
    QCOMPARE(int(layer.adjustedImage()->format()), expected);
    QCOMPARE(layer.adjustedImage()->pixel(0, 0), image.pixel(0, 0));

    const QImage noise = seededNoise(37, 11, 7, true).convertToFormat(QImage::Format(format));
    const QImage before = noise.copy();
    KvEditLayer copied(&noise);
    QImage taken = noise.copy();
    KvEditLayer owner;
    owner.setImage(std::move(taken));
    QVERIFY(taken.isNull());
    QCOMPARE(imageBytes(*owner.sourceImage()), imageBytes(*copied.sourceImage()));
    QCOMPARE(imageBytes(*owner.adjustedImage()), imageBytes(*copied.adjustedImage()));
    // Given a shared image by move, the layer still copies it.
    QImage shared = noise;
    KvEditLayer sharer;
    sharer.setImage(std::move(shared));
    QCOMPARE(imageBytes(*sharer.sourceImage()), imageBytes(*copied.sourceImage()));
    QCOMPARE(imageBytes(noise), imageBytes(before));
}

void TestPipeline::everySetterAndResetMarksChanged()
{
    const QImage image = rowImage({0xFF000000, 0xFFFFFFFF});
    KvImageFilter* filter = m_filters[0].get();
    // Each stores the value a new layer already holds.
    const std::vector<std::pair<const char*, std::function<void(KvEditLayer&)>>> operations = {
        {"setLevelType", [](KvEditLayer& l) { l.setLevelType(8); }},
        {"setLevelMin", [](KvEditLayer& l) { l.setLevelMin(0.0f); }},
        {"setLevelMax", [](KvEditLayer& l) { l.setLevelMax(1.0f); }},
        {"setLevelMidpoint", [](KvEditLayer& l) { l.setLevelMidpoint(0.5f); }},
        {"setColorType", [](KvEditLayer& l) { l.setColorType(0); }},
        {"setColorValues", [](KvEditLayer& l) { l.setColorValues(1.0f, 1.0f, 1.0f); }},
        {"setBrightValues", [](KvEditLayer& l) { l.setBrightValues(1.0f, 1.0f, 1.0f); }},
        {"setFlipDir", [](KvEditLayer& l) { l.setFlipDir(0); }},
        {"setRotStep", [](KvEditLayer& l) { l.setRotStep(0); }},
        {"setFilter", [](KvEditLayer& l) { l.setFilter(nullptr, -1); }},
        {"resetSettings", [](KvEditLayer& l) { l.resetSettings(); }},
        {"resetLevels", [](KvEditLayer& l) { l.resetLevels(); }},
        {"resetColor", [](KvEditLayer& l) { l.resetColor(); }},
        {"resetBrightness", [](KvEditLayer& l) { l.resetBrightness(); }},
        {"resetOrientation", [](KvEditLayer& l) { l.resetOrientation(); }},
        {"resetFilter", [](KvEditLayer& l) { l.resetFilter(); }},
    };
    for (const auto& op : operations) {
        KvEditLayer layer(&image);
        op.second(layer);
        QVERIFY2(layer.changeCount() > 0, op.first);
        layer.applyAdjustments();
        QVERIFY2(layer.changeCount() == 0, op.first);
    }
    KvEditLayer layer(&image);
    layer.setFilter(filter, 0);
    QCOMPARE(layer.filter(), filter);
    QCOMPARE(layer.filterPos(), 0);
}

void TestPipeline::resetsRestoreTheirGroupOnly()
{
    KvImageFilter* filter = m_filters[6].get();
    KvEditLayer layer;

    modifyEverything(layer, filter);
    layer.resetColor();
    QCOMPARE(layer.colorType(), 0);
    QCOMPARE(layer.colorValues(), KvVec3(1.0f, 1.0f, 1.0f));
    QCOMPARE(layer.brightValues(), KvVec3(0.5f, 2.0f, 3.0f));

    layer.resetBrightness();
    QCOMPARE(layer.brightValues(), KvVec3(1.0f, 1.0f, 1.0f));
    QCOMPARE(layer.flipDir(), 2);

    layer.resetOrientation();
    QCOMPARE(layer.flipDir(), 0);
    QCOMPARE(layer.rotStep(), 0);
    QCOMPARE(layer.levelType(), 1);

    layer.resetLevels();
    QCOMPARE(layer.levelType(), 8);
    QCOMPARE(layer.levelMin(), 0.0f);
    QCOMPARE(layer.levelMidpoint(), 0.5f);
    QCOMPARE(layer.levelMax(), 1.0f);
    QCOMPARE(layer.filter(), filter);

    layer.resetFilter();
    QVERIFY(!layer.filter());
    QCOMPARE(layer.filterPos(), -1);

    modifyEverything(layer, filter);
    layer.resetSettings();
    checkDefaultSettings(layer);
}

void TestPipeline::levelsValuesKeepNoOrder()
{
    KvEditLayer layer;
    layer.setLevelMin(0.8f);
    layer.setLevelMax(0.2f);
    QCOMPARE(layer.levelMin(), 0.8f);
    QCOMPARE(layer.levelMax(), 0.2f);
}

void TestPipeline::stageOrder_data()
{
    // Every source holds black and white, so the levels curve at its
    // defaults is the identity. Filter 6 is Invert Colors, -1 none.
    QTest::addColumn<std::vector<QRgb>>("source");
    QTest::addColumn<KvVec3>("color");
    QTest::addColumn<KvVec3>("bright");
    QTest::addColumn<int>("filterPos");
    QTest::addColumn<KvVec3>("levels");
    QTest::addColumn<int>("flip");
    QTest::addColumn<std::vector<QRgb>>("expected");
    const std::vector<QRgb> halfRed{0xFF000000, 0xFFFFFFFF, 0x80800000};
    const KvVec3 neutral(1.0f, 1.0f, 1.0f);
    const KvVec3 defaultLevels(0.0f, 0.5f, 1.0f);
    // Red doubled to 255 then inverted to 0 (inverting first would give 0xFE),
    // mirrored with each pixel's own alpha.
    QTest::newRow("colour, filter, flip")
        << halfRed << KvVec3(2.0f, 1.0f, 1.0f) << neutral << 6 << defaultLevels << 1
        << std::vector<QRgb>{0x8000FFFF, 0xFF000000, 0xFFFFFFFF};
    // Brightness 0 makes everything black, which the filter turns white.
    QTest::newRow("brightness, filter")
        << halfRed << neutral << KvVec3(1.0f, 0.0f, 1.0f) << 6 << defaultLevels << 0
        << std::vector<QRgb>{0xFFFFFFFF, 0xFFFFFFFF, 0x80FFFFFF};
    // Red 128 doubled to 255, then halved to 127 (halving first gives 128).
    QTest::newRow("colour, then brightness")
        << std::vector<QRgb>{0xFF000000, 0xFFFFFFFF, 0xFF800000} << KvVec3(2.0f, 1.0f, 1.0f)
        << KvVec3(1.0f, 0.5f, 1.0f) << -1 << defaultLevels << 0
        << std::vector<QRgb>{0xFF000000, 0xFF7F7F7F, 0xFF7F0000};
    // Gamma alone runs the stage, with the offset (3 - 1) / 2 = 1: black gets
    // 178, 105 and 225, which the Value levels' HSV round trip (QColor's)
    // reads back as 177, 105, 225.
    QTest::newRow("gamma alone") << std::vector<QRgb>{0xFF000000, 0xFFFFFFFF} << neutral
                                 << KvVec3(1.0f, 1.0f, 3.0f) << -1 << defaultLevels << 0
                                 << std::vector<QRgb>{0xFFB169E1, 0xFFFFFFFF};
    // The levels see the inverted image: grey 64 becomes 191, just below a mid
    // point of 0.75, and goes to 127; levelling first would send 64, below
    // the minimum 0.5, to black and the filter would make it white.
    QTest::newRow("filter, then levels")
        << std::vector<QRgb>{0xFF000000, 0xFFFFFFFF, 0xFF404040} << neutral << neutral << 6
        << KvVec3(0.5f, 0.75f, 1.0f) << 0 << std::vector<QRgb>{0xFFFFFFFF, 0xFF000000, 0xFF7F7F7F};
}

void TestPipeline::stageOrder()
{
    QFETCH(std::vector<QRgb>, source);
    QFETCH(KvVec3, color);
    QFETCH(KvVec3, bright);
    QFETCH(int, filterPos);
    QFETCH(KvVec3, levels);
    QFETCH(int, flip);
    QFETCH(std::vector<QRgb>, expected);
    const QImage image = rowImage(source);
    KvEditLayer layer(&image);
    layer.setColorValues(color[0], color[1], color[2]);
    layer.setBrightValues(bright[0], bright[1], bright[2]);
    if (filterPos >= 0)
        layer.setFilter(m_filters[size_t(filterPos)].get(), filterPos);
    layer.setLevelMin(levels[0]);
    layer.setLevelMidpoint(levels[1]);
    layer.setLevelMax(levels[2]);
    layer.setFlipDir(flip);
    QImage* adjusted = layer.applyAdjustments();
    QCOMPARE(adjusted, layer.adjustedImage());
    COMPARE_WORDS(storedWords(*adjusted), expected);
    QCOMPARE(layer.changeCount(), 0);
    // The source stays as loaded.
    COMPARE_WORDS(storedWords(*layer.sourceImage()), storedWords(image));
}

void TestPipeline::firstChangeRunsLevelsAtDefaults()
{
    // Brightest Value 200: the levels curve at its defaults maps it to 168.
    const QImage image = rowImage({0xFF000000, 0xFFC8C8C8});
    const std::vector<QRgb> loaded{0xFF000000, 0xFFC8C8C8};
    const std::vector<QRgb> levelled{0xFF000000, 0xFFA8A8A8};
    const std::vector<std::pair<const char*, std::function<void(KvEditLayer&)>>> changes = {
        {"setFlipDir(0)", [](KvEditLayer& l) { l.setFlipDir(0); }},
        {"resetColor()", [](KvEditLayer& l) { l.resetColor(); }},
        {"reapplyAdjustments()", [](KvEditLayer& l) { l.reapplyAdjustments(); }},
    };
    for (const auto& change : changes) {
        KvEditLayer layer(&image);
        COMPARE_WORDS(storedWords(*layer.applyAdjustments()), loaded);
        change.second(layer);
        COMPARE_WORDS(storedWords(*layer.applyAdjustments()), levelled);
        QVERIFY2(*layer.displayHistogram() == *layer.levelsHistogram(), change.first);
        QVERIFY2(*layer.displayHistogram() != *layer.sourceHistogram(), change.first);
    }
}

void TestPipeline::levelTypeChangeWaitsForComputeHistograms()
{
    const QImage image = rowImage({0xFFFF0000, 0xFF00FF00});
    KvEditLayer layer(&image);
    const KvHistogramData value = *layer.sourceHistogram();
    layer.setLevelType(1);
    QCOMPARE(*layer.sourceHistogram(), value);
    layer.computeHistograms();
    KvHistogramData red;
    histogramOf(image, 1, red);
    QCOMPARE(*layer.sourceHistogram(), red);
    QCOMPARE(*layer.displayHistogram(), red);
}

void TestPipeline::stateSwapAndActiveLayer()
{
    KvEditorState state;
    KvEditLayer* first = state.primaryLayer.get();
    KvEditLayer* second = state.secondaryLayer.get();
    for (int active : {0, 2, -1}) {
        state.activeLayer = active;
        QCOMPARE(state.activeEditLayer(), first);
    }
    state.activeLayer = 1;
    QCOMPARE(state.activeEditLayer(), second);
    state.swapLayers();
    QCOMPARE(state.primaryLayer.get(), second);
    QCOMPARE(state.secondaryLayer.get(), first);
    QCOMPARE(state.activeEditLayer(), first);
}

void TestPipeline::stateOwnsCompareImagesItIsGiven()
{
    // Run under the address sanitizer, a missed or double delete fails here.
    QImage borrowed = filled(2, 2, 0xFF000000);
    KvEditorState state;
    state.setCompareImage(0, new QImage(borrowed), true);
    QVERIFY(state.compareOwns0);
    state.setCompareImage(0, &borrowed, false);
    QVERIFY(!state.compareOwns0);
    QCOMPARE(state.compareImage0, &borrowed);
    state.setCompareImage(1, new QImage(borrowed), true);
    QVERIFY(state.compareOwns1);
    state.setCompareImage(1, nullptr, true);
    QVERIFY(!state.compareOwns1 && !state.compareImage1);
    state.setCompareImage(1, new QImage(borrowed), true);
}

void TestPipeline::blendNoneShowsActiveLayer()
{
    const QImage primaryImage = filled(3, 2, 0x80000000);
    const QImage secondaryImage = filled(2, 4, 0x40FFFFFF);
    KvEditorState state;
    state.primaryLayer->setImage(primaryImage);
    state.secondaryLayer->setImage(secondaryImage);

    for (int active : {0, 2}) {
        state.activeLayer = active;
        const KvComposedResult result = composeLayers(state);
        QCOMPARE(result.image.size(), QSize(3, 2));
        QCOMPARE(result.labelSize, QSize(3, 2));
        QCOMPARE(result.image.format(), QImage::Format_RGB32);
        QVERIFY(result.alphaBuffer);
        // Alpha buffer off without touching the words: it reads opaque.
        COMPARE_WORDS(storedWords(result.image), storedWords(primaryImage));
        QCOMPARE(result.image.pixel(0, 0), 0xFF000000u);
        // The layer's own image keeps its alpha buffer; only the result's is off.
        QCOMPARE(state.primaryLayer->adjustedImage()->format(), QImage::Format_ARGB32);
    }

    // The active layer is recomputed, the other is left as it is.
    state.activeLayer = 1;
    state.primaryLayer->setColorType(0);
    state.secondaryLayer->setBrightValues(1.0f, 0.0f, 1.0f);
    const KvComposedResult result = composeLayers(state);
    QCOMPARE(result.labelSize, QSize(2, 4));
    COMPARE_WORDS(storedWords(result.image), std::vector<QRgb>(8, 0x40000000));
    QCOMPARE(state.secondaryLayer->changeCount(), 0);
    QVERIFY(state.primaryLayer->changeCount() > 0);
}

void TestPipeline::blendUsesStoredImagesAtPrimarySize_data()
{
    // A blue 2 x 2 Secondary added at full strength over a red 4 x 4 Primary.
    QTest::addColumn<int>("alignH");
    QTest::addColumn<int>("alignV");
    QTest::addColumn<QString>("blueMask"); // rows top to bottom, 'b' for blue
    QTest::newRow("left top") << 1 << 32 << "bb..bb..........";
    QTest::newRow("right bottom") << 2 << 64 << "..........bb..bb";
    QTest::newRow("fit horizontal") << 31 << 32 << "bbbbbbbb........";
    QTest::newRow("fit both") << 31 << 224 << "bbbbbbbbbbbbbbbb";
}

void TestPipeline::blendUsesStoredImagesAtPrimarySize()
{
    QFETCH(int, alignH);
    QFETCH(int, alignV);
    QFETCH(QString, blueMask);
    KvEditLayer primary;
    KvEditLayer secondary;
    primary.setImage(filled(4, 4, 0xFFFF0000));
    secondary.setImage(filled(2, 2, 0xFF0000FF));
    // Marked changed but not recomputed: the blend takes what is stored.
    secondary.setBrightValues(1.0f, 0.0f, 1.0f);
    KvBlendSettings blend;
    blend.type = BlendAdd;
    blend.alignH = alignH;
    blend.alignV = alignV;
    for (int active : {0, 1}) {
        const KvComposedResult result = composeLayers(primary, secondary, active, blend,
                                                      QSize(9, 9));
        QCOMPARE(result.labelSize, QSize(4, 4));
        QCOMPARE(result.image.size(), QSize(4, 4));
        std::vector<QRgb> expected;
        for (QChar c : blueMask)
            expected.push_back(c == QLatin1Char('b') ? 0xFF0000FF : 0xFFFF0000);
        COMPARE_WORDS(storedWords(result.image), expected);
        QVERIFY(secondary.changeCount() > 0);
    }
}

void TestPipeline::emptyLayersGiveNoResult()
{
    KvBlendSettings add;
    add.type = BlendAdd;
    KvBlendSettings none;
    const QImage image = filled(5, 3, 0xFF808080);
    struct Case
    {
        const char* name;
        bool primaryLoaded;
        bool secondaryLoaded;
        KvBlendSettings blend;
        int active;
        QSize label;
    };
    const Case cases[] = {
        {"blend, empty secondary", true, false, add, 1, QSize(5, 3)},
        {"blend, empty primary", false, true, add, 0, QSize(0, 0)},
        {"blend, both empty", false, false, add, 0, QSize(0, 0)},
        {"none, empty active keeps shown size", true, false, none, 1, QSize(7, 6)},
    };
    for (const Case& c : cases) {
        KvEditLayer primary;
        KvEditLayer secondary;
        if (c.primaryLoaded)
            primary.setImage(image);
        if (c.secondaryLoaded)
            secondary.setImage(image);
        const KvComposedResult result = composeLayers(primary, secondary, c.active, c.blend,
                                                      QSize(7, 6));
        QVERIFY2(result.image.isNull(), c.name);
        QVERIFY2(result.labelSize == c.label, c.name);
    }
    // On a state the shown size is its result image's.
    KvEditorState state;
    *state.resultImage = filled(7, 6, 0xFF000000);
    QCOMPARE(composeLayers(state).labelSize, QSize(7, 6));
}

// The editor writes every control's value back into the layer whenever it
// brings the controls in line with it; the result must stay exactly what a
// full rebuild gives, and a rebuild must happen whenever anything changed.
void TestPipeline::writingBackHeldValuesKeepsTheResult()
{
    const QImage image = rowImage(
        {0x80FF4000, 0xFF204060, 0x00FFFFFF, 0xC0102030, 0xFFFFFFFF, 0xFF000000});
    auto* gray = static_cast<KvImageFilterColorGray*>(m_filters[KvFilterConvertToGray].get());
    gray->setGrayMode(KvImageFilterColorGray::Gamma);
    auto configure = [&](KvEditLayer& layer) {
        layer.setColorValues(2.0f, 0.5f, 1.5f);
        layer.setBrightValues(1.2f, 0.9f, 1.4f);
        layer.setLevelMin(0.1f);
        layer.setFilter(gray, KvFilterConvertToGray);
        layer.setFlipDir(1);
    };
    auto rebuilt = [&]() {
        KvEditLayer fresh;
        fresh.setImage(image);
        configure(fresh);
        return *fresh.applyAdjustments();
    };
    auto sameAsRebuilt = [&](const QImage& adjusted) {
        const QImage expected = rebuilt();
        QCOMPARE(adjusted.format(), expected.format());
        COMPARE_WORDS(storedWords(adjusted), storedWords(expected));
    };

    KvEditLayer layer;
    layer.setImage(image);
    configure(layer);
    const qint64 firstBuild = layer.applyAdjustments()->cacheKey();

    // The same values again: the layer is changed, the image stays as built.
    configure(layer);
    QVERIFY(layer.changeCount() > 0);
    QCOMPARE(layer.applyAdjustments()->cacheKey(), firstBuild);
    QCOMPARE(layer.changeCount(), 0);

    // Showing the layer leaves its image as built; a write-back keeps it so.
    KvEditLayer other;
    const KvComposedResult shown = composeLayers(layer, other, 0, KvBlendSettings(), QSize());
    QCOMPARE(shown.image.format(), QImage::Format_RGB32);
    configure(layer);
    sameAsRebuilt(*layer.applyAdjustments());

    // The filter's own options changed, through a plain setter and through
    // its panel's slot, while the layer keeps the same filter object.
    gray->setGrayMode(KvImageFilterColorGray::Hue);
    configure(layer);
    sameAsRebuilt(*layer.applyAdjustments());
    gray->radioChanged(KvImageFilterColorGray::Saturation);
    configure(layer);
    sameAsRebuilt(*layer.applyAdjustments());
    gray->setGrayMode(KvImageFilterColorGray::Gamma);

    // A different value, and a forced rebuild, always build anew.
    layer.setColorValues(2.0f, 0.5f, 1.25f);
    QVERIFY(layer.applyAdjustments()->cacheKey() != firstBuild);
    const qint64 secondBuild = layer.adjustedImage()->cacheKey();
    QVERIFY(layer.reapplyAdjustments()->cacheKey() != secondBuild);
}

void TestPipeline::compareCanvasSameOnAnyThreadCount()
{
    const QImage a = seededNoise(257, 203, 1, true);
    const QImage b = renderLike(231, 240);
    for (int type = KvCompareOpacity; type <= KvCompareToggle; ++type) {
        const QString differs = threadCountThatDiffers(
            [&] { return imageBytes(composeCompareCanvas(&a, &b, type, 1, 0.37f)); });
        QVERIFY2(differs.isEmpty(),
                 qPrintable(QStringLiteral("type %1: %2").arg(type).arg(differs)));
    }
}

// A rebuild writes into the adjusted image's own buffer when no one else
// holds it; a result someone keeps (the Results view) is never written.
void TestPipeline::rebuildReusesItsBufferButNeverAHeldOne()
{
    QImage source = seededNoise(300, 200, 7, true);
    source.setText(QStringLiteral("Software"), QStringLiteral("render"));
    source.setDotsPerMeterX(2835);
    KvEditLayer layer(&source);
    layer.setColorType(1);
    layer.setColorValues(1.2f, 1.0f, 0.9f);
    layer.applyAdjustments();
    const uchar* buffer = layer.adjustedImage()->constBits();
    const QByteArray first = imageBytes(*layer.adjustedImage());

    layer.setColorValues(1.3f, 1.0f, 0.9f);
    layer.applyAdjustments();
    QCOMPARE(layer.adjustedImage()->constBits(), buffer);
    QCOMPARE(layer.adjustedImage()->text(QStringLiteral("Software")), QStringLiteral("render"));
    QCOMPARE(layer.adjustedImage()->dotsPerMeterX(), 2835);

    const QImage held = *layer.adjustedImage();
    const QByteArray heldBytes = imageBytes(held);
    layer.setColorValues(1.2f, 1.0f, 0.9f);
    layer.applyAdjustments();
    QCOMPARE(imageBytes(held), heldBytes);
    QCOMPARE(imageBytes(*layer.adjustedImage()), first);
    QCOMPARE(imageBytes(*layer.sourceImage()), imageBytes(source));
}

// A whole refresh (colour with brightness, a filter, levels with the alpha,
// a turn) and a blend give the same words on any number of threads.
void TestPipeline::refreshSameOnAnyThreadCount()
{
    const QImage images[] = {seededNoise(257, 203, 41, true), renderLike(261, 199)};
    for (const QImage& image : images) {
        const QString differs = threadCountThatDiffers([&] {
            KvEditLayer primary(&image);
            primary.setColorType(1);
            primary.setColorValues(1.2f, 0.9f, 1.1f);
            primary.setBrightValues(1.3f, 1.1f, 1.2f);
            primary.setFilter(filterAtPosition(m_filters, KvFilterSharpen), KvFilterSharpen);
            primary.setLevelMin(0.05f);
            primary.setRotStep(1);
            primary.applyAdjustments();
            KvEditLayer secondary(&image);
            secondary.setFlipDir(1);
            secondary.applyAdjustments();
            KvBlendSettings blend;
            blend.type = BlendOverlay;
            blend.strength = 0.6f;
            return imageBytes(*primary.adjustedImage())
                + imageBytes(composeLayers(primary, secondary, 0, blend, QSize()).image);
        });
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
}

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
