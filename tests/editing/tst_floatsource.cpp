// A layer whose source is float: the mapping makes its 8-bit source, the
// adjustments after it work on that as on any 8-bit image, another layer of
// the file is read when asked for, and what cannot be shown is not kept.
#include "editing/adjustments.h"
#include "editing/editlayer.h"
#include "editing/floatsource.h"
#include "editing/lookstate.h"
#include "filters/standardfilters.h"
#include "floatimage/exrwriter.h"
#include "imaging/histogramdata.h"
#include "imaging/viewtransform.h"

#include <QtTest>

#include <cstring>

namespace {

// Tests layers with a float source by comparing their images with what KvViewTransform makes of
// the same pixels directly. initTestCase writes an EXR file with a ramp as its plain layer and a
// constant image as the layer "diffuse"; m_plain stays in memory as the reference. Functions that
// need a layer build their own, change its settings and let applyAdjustments() or applyLookLayer()
// act on them before looking at the images, which must match exactly.
const KvField& sourceField(const char* key)
{
    for (const KvField& f : adjustmentById("source")->fields) {
        if (std::strcmp(f.key, key) == 0)
            return f;
    }
    // Ends the whole test program, as there is no field to return a reference to; a wrong key is a
    // mistake in the test itself.
    qFatal("no source field %s", key);
}

// Linear values from 0 to about 4, alpha 1, so that exposure moves bytes
// both below and at the clip.
KvFloatImage ramp(int width, int height, float scale)
{
    KvFloatImage image;
    image.allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = image.pixel(x, y);
            // The pixel count runs from 0, so the last value stays just below scale: at 8x5 and
            // scale 4 it is 4 * 39 / 40 = 3.9.
            const float v = scale * float(x + y * width) / float(width * height);
            // The channels pass 1.0 at different pixels: at 8x5 and scale 4 red reaches it at
            // pixel 10 and green at pixel 20, while blue ends at 0.975.
            p[0] = v;
            p[1] = v * 0.5f;
            p[2] = v * 0.25f;
            p[3] = 1.0f;
        }
    }
    return image;
}

// All pixels are the same gray, so a check at one coordinate stands for the whole image.
KvFloatImage flat(int width, int height, float value)
{
    KvFloatImage image;
    image.allocate(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = value;
            p[3] = 1.0f;
        }
    }
    return image;
}

// The expected image, made without any layer. Settings other than exposure keep their defaults, so
// it fits only layers whose other source settings are untouched.
QImage mapped(const KvFloatImage& image, double exposure)
{
    KvViewSettings settings;
    settings.exposure = exposure;
    return KvViewTransform(settings).applied(image.pixels());
}

} // namespace

class TestFloatSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewNames_data();
    void viewNames();
    void mappingIsTheSource();
    void adjustmentsMatchAnEightBitLayer();
    void otherLayerReadFromTheFile();
    void unshownMappingIsNotKept();
    void lookWithoutLayerShowsItAsLoaded();

private:
    QTemporaryDir m_dir;
    QString m_file;
    // Layers are given a copy(), so this one stays intact for the functions that follow.
    KvFloatImage m_plain;
};

void TestFloatSource::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plain = ramp(8, 5, 4.0f);
    const KvFloatImage diffuse = flat(8, 5, 0.5f);
    m_file = m_dir.filePath(QStringLiteral("render.exr"));
    KvExrWriter writer(m_file);
    // Full floats keep the ramp exact in the file, so an image read back from it can be compared
    // with one mapped from m_plain.
    writer.setPixelType(KvFloatPixelType::Float);
    // The empty name is the plain layer. The writer is given addresses, so both images must live
    // until write() returns.
    QVERIFY2(writer.write({{QString(), &m_plain}, {QStringLiteral("diffuse"), &diffuse}}),
             qPrintable(writer.errorString()));
}

// A name is accepted as one of the exact lower-case words, or as "ocio:" with a display and a view
// that are both non-empty. Further slashes are allowed, and case counts: "srgb" passes, "sRGB"
// does not.
void TestFloatSource::viewNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("srgb") << "srgb" << true;
    QTest::newRow("gamma2.2") << "gamma2.2" << true;
    QTest::newRow("linear") << "linear" << true;
    QTest::newRow("ocio display and view") << "ocio:sRGB/Film" << true;
    QTest::newRow("ocio view with a slash") << "ocio:sRGB/Film/Log" << true;
    QTest::newRow("menu text") << "sRGB" << false;
    QTest::newRow("ocio without view") << "ocio:sRGB" << false;
    QTest::newRow("ocio empty view") << "ocio:sRGB/" << false;
    QTest::newRow("ocio empty display") << "ocio:/Film" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFloatSource::viewNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(kvIsSourceViewName(name), accepted);
}

void TestFloatSource::mappingIsTheSource()
{
    KvEditLayer layer;
    QVERIFY(layer.setFloatImage(m_plain.copy()));
    QVERIFY(layer.floatImage() && layer.sourceDeeperThan8Bits() && layer.isShownAsLoaded());
    QCOMPARE(*layer.sourceImage(), mapped(m_plain, 0.0));

    // A stop up brightens the source itself; the histogram the levels read follows.
    const KvHistogramData before = *layer.sourceHistogram();
    layer.setNumber(sourceField("exposure"), 0, 1.0f);
    layer.applyAdjustments();
    QCOMPARE(*layer.sourceImage(), mapped(m_plain, 1.0));
    // Without this the comparison above would also pass if exposure had no effect in the transform
    // itself.
    QVERIFY(*layer.sourceImage() != mapped(m_plain, 0.0));
    QVERIFY(*layer.sourceHistogram() != before);
    QVERIFY(!layer.isShownAsLoaded());
    QVERIFY(layer.sourceError().isEmpty());

    // An 8-bit image drops the float source.
    layer.setImage(mapped(m_plain, 0.0));
    QVERIFY(!layer.floatImage() && !layer.sourceDeeperThan8Bits());
}

void TestFloatSource::adjustmentsMatchAnEightBitLayer()
{
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    // One look goes to a float layer and to an 8-bit layer that holds the mapped image. Equal
    // results show that the later adjustments depend on the mapping's 8-bit output alone.
    KvLookLayer look;
    look.settings.source.exposure = -0.5f;
    look.settings.source.gamma = 1.4f;
    look.settings.source.view = QStringLiteral("gamma2.2");
    look.settings.bright.values = KvVec3(1.3f, 0.9f, 1.2f);
    look.settings.levels.min = 0.1f;
    look.settings.orientation.rotStep = Rotate90;

    KvEditLayer floatLayer;
    QVERIFY(floatLayer.setFloatImage(m_plain.copy()));
    applyLookLayer(look, floatLayer, filters);

    KvViewSettings view;
    view.exposure = -0.5;
    // Widened from float as the look stores it: 1.4f is about 1.39999998, not the double 1.4, and
    // the difference could move a byte. The exposure of -0.5 is exact in both types.
    view.gamma = double(1.4f);
    view.view = KvView::Gamma22;
    const QImage source = KvViewTransform(view).applied(m_plain.pixels());
    QCOMPARE(*floatLayer.sourceImage(), source);
    KvEditLayer byteLayer;
    byteLayer.setImage(source);
    // The look still carries source settings here; the final comparison holds only if they do not
    // map this 8-bit image a second time.
    applyLookLayer(look, byteLayer, filters);
    QCOMPARE(*floatLayer.adjustedImage(), *byteLayer.adjustedImage());
}

void TestFloatSource::otherLayerReadFromTheFile()
{
    KvFloatImage plain;
    QString error;
    QVERIFY2(kvReadFloatSource(m_file, QString(), QSize(64, 64), plain, &error), qPrintable(error));
    KvEditLayer layer;
    QVERIFY(layer.setFloatImage(std::move(plain)));
    layer.setSourceFile(m_file);

    KvLayerSettings settings = layer.settings();
    settings.source.layer = QStringLiteral("diffuse");
    layer.setSettings(settings);
    layer.applyAdjustments();
    QVERIFY2(layer.sourceError().isEmpty(), qPrintable(layer.sourceError()));
    QCOMPARE(layer.floatImage()->layerName(), QStringLiteral("diffuse"));
    // 1.055 * 0.5^(1/2.4) - 0.055 is about 0.7354, and times 255 that is 187.5, which rounds to
    // 188.
    QCOMPARE(qRed(layer.sourceImage()->pixel(3, 2)), 188); // 0.5 under sRGB

    // A layer the file lacks is named, and the one shown stays.
    settings.source.layer = QStringLiteral("specular");
    layer.setSettings(settings);
    layer.applyAdjustments();
    QVERIFY2(layer.sourceError().contains("no layer 'specular'"), qPrintable(layer.sourceError()));
    // The setting goes back as well, so it keeps naming the layer that is really shown.
    QCOMPARE(layer.settings().source.layer, QStringLiteral("diffuse"));
    QCOMPARE(layer.floatImage()->layerName(), QStringLiteral("diffuse"));
    QCOMPARE(qRed(layer.sourceImage()->pixel(3, 2)), 188);

    // The file is 8x5, above this limit in both directions; the 64x64 limit used earlier let it
    // through.
    QVERIFY(!kvReadFloatSource(m_file, QString(), QSize(4, 4), plain, &error));
    QVERIFY2(!error.isEmpty(), "a file above the limit is refused");
}

void TestFloatSource::unshownMappingIsNotKept()
{
    // A config named in the environment of the machine running the test would otherwise be used,
    // and the expected error would not appear.
    qunsetenv("OCIO");
    KvEditLayer layer;
    QVERIFY(layer.setFloatImage(m_plain.copy()));
    KvLayerSettings settings = layer.settings();
    settings.source.exposure = 2.0f;
    settings.source.view = QStringLiteral("ocio:sRGB/Film");
    layer.setSettings(settings);
    layer.applyAdjustments();
    QCOMPARE(layer.sourceError(),
             QStringLiteral("OpenColorIO views need a config: --ocio-config FILE or $OCIO"));
    // The exposure of 2 is dropped along with the view: a failed mapping puts back all source
    // settings, not just the one at fault.
    QCOMPARE(layer.settings().source, KvSourceSettings());
    QCOMPARE(*layer.sourceImage(), mapped(m_plain, 0.0));

    QImage target;
    QString error;
    KvSourceSettings ocio;
    ocio.view = QStringLiteral("ocio:sRGB/Film");
    // A config path is given this time, but this test writes no such file, so the error has to
    // name it and the target has to stay null.
    QVERIFY(!kvMapFloatSource(m_plain, ocio, m_dir.filePath("config.ocio"), target, &error));
    QVERIFY2(error.contains("config.ocio"), qPrintable(error));
    QVERIFY(target.isNull());
}

void TestFloatSource::lookWithoutLayerShowsItAsLoaded()
{
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    KvEditLayer layer;
    QVERIFY(layer.setFloatImage(m_plain.copy()));
    // Needed for the look below, which asks for "diffuse": the float image set above holds only
    // the plain layer.
    layer.setSourceFile(m_file);
    KvLookLayer look;
    look.settings.source.exposure = 3.0f;
    look.settings.source.layer = QStringLiteral("diffuse");
    look.settings.bright.values[0] = 2.0f;
    applyLookLayer(look, layer, filters);
    QCOMPARE(layer.floatImage()->layerName(), QStringLiteral("diffuse"));

    // nullopt stands for a look that says nothing about this layer. The settings are reset and the
    // plain layer takes the place of "diffuse", while the source file stays set.
    applyLookLayer(std::nullopt, layer, filters);
    QVERIFY(layer.isShownAsLoaded() && layer.changeCount() == 0);
    QCOMPARE(layer.settings(), KvLayerSettings());
    QCOMPARE(layer.sourceFile(), m_file);
    QVERIFY(layer.floatImage() && layer.floatImage()->layerName().isEmpty());
    QCOMPARE(*layer.sourceImage(), mapped(m_plain, 0.0));
    QCOMPARE(*layer.adjustedImage(), mapped(m_plain, 0.0));
}

// Runs without a window system; QImage needs no GUI application.
QTEST_GUILESS_MAIN(TestFloatSource)
#include "tst_floatsource.moc"
