// kvedit on float inputs (EXR): read as float, mapped by each layer's
// --exposure, --display-gamma, --view and --layer, then the same result as
// the editor's float layer with those settings, also over a sequence.
#include "editing/adjustmentoptions.h"
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/editorstate.h"
#include "editing/floatsource.h"
#include "editing/lookstate.h"
#include "floatimage/exrwriter.h"
#include "ocio/ocioconfig.h"
#include "tests/common/imagewords.h"
#include "tests/common/ocioconfig.h"
#include "tests/common/toolrun.h"

#include <QtTest>

namespace {

QString kveditPath()
{
    return toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH));
}

KvToolRun runKvedit(const QStringList& args)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("OCIO"));
    return runProgram(kveditPath(), args, environment);
}

// One row of known linear values, then values that grow with x and y, and
// an alpha below 1 in the last column.
KvFloatImage render(int width, int height, float gain)
{
    KvFloatImage image;
    image.allocate(width, height);
    const float known[] = {0.18f, 0.5f, 1.0f, 8.0f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = image.pixel(x, y);
            const float v = y == 0 && x < 4 ? known[x] : gain * float(x * y) / 8.0f;
            p[0] = v;
            p[1] = v * 0.7f;
            p[2] = v * 0.3f;
            p[3] = x == width - 1 ? 0.5f : 1.0f;
        }
    }
    return image;
}

bool writeExr(const QString& path, float gain)
{
    const KvFloatImage plain = render(6, 4, gain);
    const KvFloatImage diffuse = render(6, 4, gain * 0.25f);
    KvExrWriter writer(path);
    writer.setPixelType(KvFloatPixelType::Float);
    return writer.write({{QString(), &plain}, {QStringLiteral("diffuse"), &diffuse}});
}

// The editor's float layer with the settings the options give, composed.
QImage editorResult(const QString& file, const QStringList& options)
{
    KvLookLayer look;
    for (int i = 0; i + 1 < options.size(); i += 2) {
        QString expected;
        if (!parseAdjustmentOption(options[i], options[i + 1], look, expected))
            qFatal("bad option %s", qPrintable(options[i]));
    }
    KvEditorState state;
    KvFloatImage image;
    if (!kvReadFloatSource(file, QString(), QSize(64, 64), image, nullptr))
        qFatal("cannot read %s", qPrintable(file));
    KvEditLayer& layer = *state.primaryLayer;
    layer.setFloatImage(std::move(image));
    layer.setSourceFile(file);
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    if (!options.isEmpty())
        applyLookLayer(look, layer, filters);
    KvComposedResult result = composeLayers(state);
    // As --keep-alpha writes it.
    if (result.alphaBuffer)
        result.image.reinterpretAsFormat(QImage::Format_ARGB32);
    return result.image;
}

} // namespace

class TestKveditFloat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultMappingBytes();
    void sameResultAsTheEditor_data();
    void sameResultAsTheEditor();
    void sequenceOfRenders();
    void refusals_data();
    void refusals();
    void ocioViewThroughTheConfig();
    void helpNamesTheOptions();
    void farmCarriesTheMapping();

private:
    QTemporaryDir m_dir;
    QString m_exr;
};

void TestKveditFloat::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_exr = m_dir.filePath(QStringLiteral("render.exr"));
    QVERIFY(writeExr(m_exr, 1.0f));
}

void TestKveditFloat::defaultMappingBytes()
{
    // sRGB at exposure 0, round half up: 0.18 is 118, 0.5 188, 1.0 and up 255.
    const QString out = m_dir.filePath(QStringLiteral("plain.png"));
    const KvToolRun run = runKvedit({"--primary", m_exr, "--output", out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage result(out);
    QCOMPARE(result.size(), QSize(6, 4));
    const int reds[] = {118, 188, 255, 255};
    for (int x = 0; x < 4; ++x)
        QCOMPARE(qRed(result.pixel(x, 0)), reds[x]);
}

void TestKveditFloat::sameResultAsTheEditor_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("as loaded") << QStringList{};
    QTest::newRow("exposure") << QStringList{"--exposure", "1.5"};
    QTest::newRow("whole view road")
        << QStringList{"--exposure", "-0.375", "--display-gamma", "2.2", "--view", "gamma2.2"};
    QTest::newRow("linear then adjustments") << QStringList{
        "--view", "linear", "--contrast", "1.3", "--levels", "red:0.1,0.4,0.9", "--rotate", "90"};
    QTest::newRow("another layer") << QStringList{"--layer", "diffuse", "--exposure", "2"};
    QTest::newRow("mapping defaults named") << QStringList{"--view", "srgb", "--exposure", "0"};
}

void TestKveditFloat::sameResultAsTheEditor()
{
    QFETCH(QStringList, options);
    const QString out = m_dir.filePath(QStringLiteral("out.png"));
    const KvToolRun run = runKvedit(QStringList{"--primary", m_exr} + options
                                    + QStringList{"--keep-alpha", "--output", out});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage expected = editorResult(m_exr, options);
    QImage result(out);
    result = result.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(hexWords(pixelWords(result)),
             hexWords(pixelWords(expected.convertToFormat(QImage::Format_ARGB32))));
}

void TestKveditFloat::sequenceOfRenders()
{
    for (int f = 1; f <= 3; ++f)
        QVERIFY(writeExr(m_dir.filePath(QStringLiteral("shot.%1.exr").arg(f, 4, 10, QChar('0'))),
                         float(f)));
    const QStringList options{"--exposure", "-1", "--view", "gamma2.2", "--gamma", "1.2"};
    const KvToolRun run = runKvedit(QStringList{"--primary", m_dir.filePath("shot.####.exr")}
                                    + options
                                    + QStringList{"--output", m_dir.filePath("shot.####.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    for (int f = 1; f <= 3; ++f) {
        const QString frame = QStringLiteral("%1").arg(f, 4, 10, QChar('0'));
        const QImage written(m_dir.filePath("shot." + frame + ".png"));
        const QImage expected = editorResult(m_dir.filePath("shot." + frame + ".exr"), options);
        QCOMPARE(hexWords(pixelWords(written.convertToFormat(QImage::Format_RGB32))),
                 hexWords(pixelWords(expected.convertToFormat(QImage::Format_RGB32))));
    }
}

// An OpenColorIO view maps the float source through the config given, byte
// for byte as the config itself shows it; a config that does not load is
// named, never replaced by a built-in view.
void TestKveditFloat::ocioViewThroughTheConfig()
{
    const QString config = m_dir.filePath(QStringLiteral("show.ocio"));
    QVERIFY(writeTestFile(config, kTestOcioConfig));
    const QString out = m_dir.filePath(QStringLiteral("ocio.png"));
    const QStringList mapping{"--view", "ocio:Screen/Root", "--exposure",
                              "0.5",    "--levels-range",   "full"};
    KvToolRun run = runKvedit(
        QStringList{"--primary", m_exr} + mapping
        + QStringList{"--ocio-config", config, "--keep-alpha", "--output", out});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    QString error;
    const auto loaded = KvOcioConfig::load(config, &error);
    QVERIFY2(loaded, qPrintable(error));
    KvFloatImage image;
    QVERIFY(kvReadFloatSource(m_exr, QString(), QSize(64, 64), image, &error));
    KvViewSettings settings;
    settings.exposure = 0.5;
    settings.ocioDisplay = QStringLiteral("Screen");
    settings.ocioView = QStringLiteral("Root");
    QImage expected;
    QVERIFY2(loaded->apply(image.pixels(), settings, expected, &error), qPrintable(error));
    const QImage result = QImage(out).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(hexWords(pixelWords(result)),
             hexWords(pixelWords(expected.convertToFormat(QImage::Format_ARGB32))));
    // 1.0 exposed by half a stop, halved, square root: 0.8409, byte 214.
    QCOMPARE(qRed(result.pixel(2, 0)), 214);

    run = runKvedit(
        QStringList{"--primary", m_exr} + mapping
        + QStringList{"--ocio-config", m_dir.filePath("missing.ocio"), "--output", out});
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains("cannot load the OpenColorIO config"), qPrintable(run.err));
}

void TestKveditFloat::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown view") << QStringList{"--view", "rec709"} << 2
                                  << "bad value 'rec709' for --view: expected srgb, gamma2.2, "
                                     "linear or ocio:DISPLAY/VIEW";
    QTest::newRow("ocio view without its view")
        << QStringList{"--view", "ocio:sRGB"} << 2 << "bad value 'ocio:sRGB' for --view";
    QTest::newRow("exposure out of range") << QStringList{"--exposure", "12"} << 2
                                           << "bad value '12' for --exposure: expected a number "
                                              "from -10 to 10";
    QTest::newRow("display gamma out of range")
        << QStringList{"--display-gamma", "0.1"} << 2
        << "bad value '0.1' for --display-gamma: expected a number from 0.2 to 5";
    QTest::newRow("layer twice") << QStringList{"--layer", "diffuse", "--layer", "diffuse"} << 2
                                 << "--layer given twice for the primary layer";
    QTest::newRow("ocio config without a name")
        << QStringList{"--ocio-config", ""} << 2 << "--ocio-config needs a file name";
    QTest::newRow("layer the file lacks")
        << QStringList{"--layer", "specular"} << 3 << "has no layer 'specular'";
    QTest::newRow("ocio view without a config")
        << QStringList{"--view", "ocio:sRGB/Film"} << 3
        << "OpenColorIO views need a config: --ocio-config FILE or $OCIO";
    QTest::newRow("float input above the limit")
        << QStringList{"--max-pixels", "5"} << 3 << "render.exr";
}

void TestKveditFloat::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString out = m_dir.filePath(QStringLiteral("refused.png"));
    const KvToolRun run = runKvedit(QStringList{"--primary", m_exr} + options
                                    + QStringList{"--output", out});
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith("kvedit: ") && run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

void TestKveditFloat::helpNamesTheOptions()
{
    const KvToolRun run = runKvedit({"--help"});
    QCOMPARE(run.status, 0);
    for (const char* option : {"--exposure STOPS", "--display-gamma G", "--view NAME",
                               "--layer NAME", "--ocio-config FILE", "ocio:DISPLAY/VIEW"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
    QVERIFY(!run.out.contains("--source"));
}

void TestKveditFloat::farmCarriesTheMapping()
{
    // The mapping travels in the job's look, the config beside it, absolute.
    QTemporaryDir work;
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.start(kveditPath(),
                  {"--primary", m_exr, "--exposure", "1", "--view", "ocio:sRGB/Film", "--output",
                   "out.####.png", "--frames", "1-2", "--ocio-config", "show.ocio", "--submit",
                   "slurm", "--job-dir", "job", "--dry-run"});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QFile script(work.filePath("job/kvedit.sbatch"));
    QFile look(work.filePath("job/look.json"));
    QVERIFY(script.open(QIODevice::ReadOnly) && look.open(QIODevice::ReadOnly));
    QVERIFY(script.readAll().contains("--ocio-config " + work.filePath("show.ocio").toUtf8()));
    const QByteArray json = look.readAll();
    QVERIFY2(json.contains(R"("exposure": 1)") && json.contains(R"("view": "ocio:sRGB/Film")"),
             json.constData());
}

QTEST_GUILESS_MAIN(TestKveditFloat)
#include "tst_kveditfloat.moc"
