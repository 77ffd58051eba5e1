// A float render in the Render Editor: the Image Source box's mapping
// controls change the layer's source, the result after the adjustments is
// kvedit's with the same options, and the Results probe shows linear values.
#include "editing/lookcommand.h"
#include "editing/lookstate.h"
#include "editor/probetext.h"
#include "editor/sourcemappingpanel.h"
#include "floatimage/exrwriter.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvfloatslider.h"
#include "tests/common/ocioconfig.h"
#include "tests/common/toolrun.h"
#include "tests/editor/editorrig.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

namespace {

// Fills a 9 x 6 picture whose red rises by gain / 4 per column and green by gain / 3 per row, with
// a steady blue and full alpha. At gain 1 red reaches 8 / 4 = 2.0 in the last column, so the view
// mapping also has values above 1.0 to deal with.
KvFloatImage render(float gain)
{
    KvFloatImage image;
    image.allocate(9, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            float* p = image.pixel(x, y);
            p[0] = gain * float(x) / 4.0f;
            p[1] = gain * float(y) / 3.0f;
            p[2] = gain * 0.18f;
            p[3] = 1.0f;
        }
    }
    // Red would be 0 in this corner. The probe test reads this pixel and needs a red it can name;
    // it stays 0.18 whatever the gain.
    image.pixel(0, 0)[0] = 0.18f;
    return image;
}

// Finds the box by object name and returns null if the editor has none, so a renamed box fails
// here.
KvSourceMappingPanel* mappingPanel(EditorRig& rig)
{
    return rig.editor->findChild<KvSourceMappingPanel*>(QStringLiteral("KvSourceMappingBox"));
}

} // namespace

// Loads one EXR file, written once for the whole run, into a fresh editor per test. Expected 8-bit
// pictures are made here by running KvViewTransform over the same float pixels and are compared
// exactly, so a rounding difference in the editor's path fails a test.
class TestEditorFloat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this after each test function, so a busy cursor left behind is reported against
    // the test that left it.
    void cleanup() { checkNoBusyCursorLeft(); }
    void mappingControlsFollowTheActiveLayer();
    void mappingChangesTheSourceAndMatchesKvedit();
    void resetAllFollowsOnTheSourceBox();
    void probeShowsLinearValues();
    void ocioViewsFromTheHostConfig();

private:
    QTemporaryDir m_dir;
    QString m_exr;
    // The file's default layer as floats in memory, from which the expected pictures are computed.
    KvFloatImage m_plain;
};

void TestEditorFloat::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plain = render(1.0f);
    const KvFloatImage diffuse = render(0.3f);
    m_exr = m_dir.filePath(QStringLiteral("beauty.exr"));
    KvExrWriter writer(m_exr);
    // Written as full floats, so that the pixels read back can equal m_plain without loss.
    writer.setPixelType(KvFloatPixelType::Float);
    // The unnamed layer goes first and "diffuse" second; the tests later pick "diffuse" from the
    // layer menu by id 1. The writer gets pointers, so both pictures must outlive this call.
    QVERIFY2(writer.write({{QString(), &m_plain}, {QStringLiteral("diffuse"), &diffuse}}),
             qPrintable(writer.errorString()));
}

void TestEditorFloat::mappingControlsFollowTheActiveLayer()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    KvSourceMappingPanel* mapping = mappingPanel(rig);
    // With no picture loaded the box exists but is disabled.
    QVERIFY(mapping && !mapping->isEnabled());

    QVERIFY(rig.editor->sources().loadFloatFileIntoLayer(m_exr, 0));
    QVERIFY(a.primary().floatImage());
    QCOMPARE(*a.primary().sourceImage(), KvViewTransform().applied(m_plain.pixels()));
    QVERIFY(mapping->isEnabled());
    QCOMPARE(mapping->viewText(), QStringLiteral("sRGB"));
    QCOMPARE(mapping->layerText(), QStringLiteral("(default layer)"));
    QCOMPARE(mapping->layerMenu()->ids().size(), 2);
    QCOMPARE(mapping->slider(0)->getValue(), 0.0f);
    QCOMPARE(mapping->slider(1)->getValue(), 1.0f);
    // A missing file makes the load return false.
    QVERIFY(!rig.editor->sources().loadFloatFileIntoLayer(m_dir.filePath("none.exr"), 1));

    // An 8-bit Secondary has no mapping to show.
    a.loadLayer(1, filled(4, 4, kColourA, QImage::Format_RGB32));
    // The box follows the active layer, not the one loaded last, so the Secondary has to be
    // selected before the box goes grey.
    rig.editor->sources().selectSource(SecondaryLayer);
    QVERIFY(!mapping->isEnabled());
    rig.editor->sources().selectSource(PrimaryLayer);
    QVERIFY(mapping->isEnabled());
    // The swap takes the mapping along with its layer.
    mapping->slider(0)->setValue(-2.0f);
    rig.editor->sources().swapLayers();
    // The Primary is still active but now holds the 8-bit picture; the exposure of -2 has moved to
    // the Secondary with the float one.
    QVERIFY(!mapping->isEnabled());
    QCOMPARE(a.secondary().settings().source.exposure, -2.0f);
}

void TestEditorFloat::mappingChangesTheSourceAndMatchesKvedit()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QVERIFY(rig.editor->sources().loadFloatFileIntoLayer(m_exr, 0));
    KvSourceMappingPanel* mapping = mappingPanel(rig);

    // 1.5 and 1.25 are exact in binary, so the sliders' floats and the options set below cannot
    // differ by rounding.
    mapping->slider(0)->setValue(1.5f);
    mapping->slider(1)->setValue(1.25f);
    mapping->viewMenu()->actionForId(int(KvView::Gamma22))->trigger();
    KvViewSettings view;
    view.exposure = 1.5;
    view.gamma = 1.25;
    view.view = KvView::Gamma22;
    QCOMPARE(*a.primary().sourceImage(), KvViewTransform(view).applied(m_plain.pixels()));
    QCOMPARE(mapping->viewText(), QStringLiteral("Gamma 2.2"));

    mapping->layerMenu()->actionForId(1)->trigger();
    QCOMPARE(a.primary().floatImage()->layerName(), QStringLiteral("diffuse"));
    QCOMPARE(mapping->layerText(), QStringLiteral("diffuse"));
    // Changing the file's layer keeps exposure, gamma and view: the same options are applied to
    // the other pixels.
    QCOMPARE(*a.primary().sourceImage(), KvViewTransform(view).applied(render(0.3f).pixels()));
    // Kept to show below that the adjustments changed the result; without that check a match with
    // kvedit could hold even if both had ignored them.
    const std::vector<QRgb> mappedOnly = pixelWords(*a.state().resultImage);

    // An adjustment after the mapping, then the command the editor copies.
    rig.editor->slotBrightChange1(1.3f);
    rig.editor->slotRotStepChanged(Rotate90);
    const std::vector<QRgb> expected = pixelWords(*a.state().resultImage);
    QVERIFY(expected != mappedOnly);
    const QStringList args = lookCommandArguments(lookOfState(a.state()), m_exr, QString(),
                                                  m_dir.filePath("out.png"));
    // The joined line is only for checking the text. kvedit itself is run with the argument list,
    // so shell quoting plays no part in the comparison.
    const QString line = shellCommandLine(args);
    QVERIFY2(line.contains("--exposure 1.5 --display-gamma 1.25 --view gamma2.2 --layer diffuse"),
             qPrintable(line));
    const KvToolRun run = runProgram(toolPath("kvedit", KVEDIT_PATH), args);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    COMPARE_WORDS(pixelWords(QImage(m_dir.filePath("out.png"))), expected);
}

void TestEditorFloat::resetAllFollowsOnTheSourceBox()
{
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    QVERIFY(rig.editor->sources().loadFloatFileIntoLayer(m_exr, 0));
    KvSourceMappingPanel* mapping = mappingPanel(rig);
    const QImage asLoaded = a.thumbnail(0)->pixmap(Qt::ReturnByValue).toImage();
    mapping->slider(0)->setValue(-3.0f);
    mapping->layerMenu()->actionForId(1)->trigger();
    const QImage mapped = a.thumbnail(0)->pixmap(Qt::ReturnByValue).toImage();
    // If the thumbnail had not changed here, finding it equal to asLoaded after the reset would
    // prove nothing.
    QVERIFY(mapped != asLoaded);

    // Reset All takes the mapping back too; the box and the thumbnail follow.
    rig.editor->resetAll();
    QCOMPARE(a.primary().settings().source, KvSourceSettings());
    QCOMPARE(a.primary().floatImage()->layerName(), QString());
    QCOMPARE(mapping->slider(0)->getValue(), 0.0f);
    QCOMPARE(mapping->layerText(), QStringLiteral("(default layer)"));
    QCOMPARE(a.thumbnail(0)->pixmap(Qt::ReturnByValue).toImage(), asLoaded);
}

void TestEditorFloat::probeShowsLinearValues()
{
    const QImage source = KvViewTransform().applied(m_plain.pixels());
    const QString text = resultsProbeText(source, &source, QPoint(0, 0), &m_plain);
    // Linear 0.18 through the sRGB curve is about 0.461, and 0.461 x 255 rounds to 118, so both
    // readings describe the same pixel.
    QVERIFY2(text.endsWith("Source: R 118 G 0 B 118   Linear: R 0.180 G 0.000 B 0.180 A 1.000"),
             qPrintable(text));
    QVERIFY(!resultsProbeText(source, &source, QPoint(0, 0)).contains("Linear"));
    // The result is 20 wide and the render 9, so x = 15 lies inside the result but outside the
    // float picture, and a dash stands in for the values.
    QImage wider(20, 6, QImage::Format_ARGB32);
    wider.fill(0xFF000000);
    QVERIFY(resultsProbeText(wider, &source, QPoint(15, 1), &m_plain).endsWith("Linear: —"));
}

// The host's OpenColorIO config gives the Source Mapping its views, and
// "Copy as kvedit Command" names the config with an OpenColorIO view.
void TestEditorFloat::ocioViewsFromTheHostConfig()
{
    const QString config = m_dir.filePath(QStringLiteral("show.ocio"));
    QVERIFY(writeTestFile(config, kTestOcioConfig));
    EditorRig rig;
    KvEditTextureDlgTest a = rig.access();
    kvApp->getDisplayView()->setOcioConfigPath(config);
    QVERIFY(rig.editor->sources().loadFloatFileIntoLayer(m_exr, 0));
    KvSourceMappingPanel* mapping = mappingPanel(rig);
    QAction* raw = nullptr;
    for (QAction* action : mapping->viewMenu()->actions())
        if (action->text() == QStringLiteral("Screen / Raw"))
            raw = action;
    // If no entry carries the text, raw is still null and the test stops before triggering it.
    QVERIFY(raw);
    raw->trigger();
    // The menu text has spaces around the slash, but the stored setting uses the "ocio:" form that
    // the command passes to --view.
    QCOMPARE(a.primary().settings().source.view, QStringLiteral("ocio:Screen/Raw"));
    QCOMPARE(mapping->viewText(), QStringLiteral("Screen / Raw"));
    // The raw view is the built-in Linear one.
    KvViewSettings linear;
    linear.view = KvView::Linear;
    QCOMPARE(*a.primary().sourceImage(), KvViewTransform(linear).applied(m_plain.pixels()));

    auto* look = rig.editor->findChild<QPushButton*>(QStringLiteral("cmdLook"));
    QVERIFY(look && look->menu());
    // Cleared first, so text already on the clipboard cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    look->menu()->actions().at(2)->trigger(); // "Copy as kvedit Command"
    const QString command = QGuiApplication::clipboard()->text();
    QVERIFY2(command.contains(QStringLiteral("--view ocio:Screen/Raw"))
                 && command.contains(QStringLiteral("--ocio-config ") + config),
             qPrintable(command));
}

QTEST_MAIN(TestEditorFloat)
#include "tst_editorfloat.moc"
