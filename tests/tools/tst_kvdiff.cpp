// kvdiff run as a process: the figures as text and JSON, the exit statuses,
// the pictures it writes and what a failed run leaves behind.
#include "imaging/imagediff.h"
#include "tests/common/imagewords.h"
#include "tests/common/toolrun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace {

// Red 16, green 32, blue 48. The fixtures change the blue byte alone or go to black, so the
// largest differences the tests expect (1, 32 and 48) can be read off this value.
const QRgb kBase = 0xFF102030u;

// KVDIFF_PATH has to be a string literal supplied by the build, since QStringLiteral accepts
// nothing else. A non-zero exit is an expected result here, so the caller checks the status
// itself.
KvToolRun runKvdiff(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvdiff"), QStringLiteral(KVDIFF_PATH)), args);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots, pairing a test with the slot of the
// same name ending in _data for its rows. The tests share the images in dir, so a new fixture must
// not reuse a name that another test relies on.
class TestKvdiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void againstItselfIsIdentical();
    void exitStatus_data();
    void exitStatus();
    void jsonFigures();
    void sizesDifferAlwaysFail();
    void writesThePictures();
    void failedWriteLeavesNoFile();
    void comparisonChoices_data();
    void comparisonChoices();

private:
    QString file(const QString& name) const { return dir.filePath(name); }
    // Deletes the folder and its contents when the test object is destroyed.
    QTemporaryDir dir;
};

// If a check fails here, Qt Test skips the remaining tests, so none of them runs against a missing
// fixture.
void TestKvdiff::initTestCase()
{
    QVERIFY(dir.isValid());
    // 4 x 3 gives twelve pixels, the base of the percentages below: one changed pixel is 8.33%.
    const QImage base = filled(4, 3, kBase, QImage::Format_RGB32);
    QVERIFY(base.save(file("base.png")));
    QVERIFY(base.save(file("base.bmp")));
    QImage one = base.copy();
    // Blue goes from 0x30 to 0x31, a difference of 1, at a spot off both axes so that a mix-up of
    // x and y would show in the reported position.
    one.setPixel(2, 1, 0xFF102031u);
    QVERIFY(one.save(file("one.png")));
    QImage far = base.copy();
    // Blue goes from 0x30 to 0x50, a difference of 32.
    far.setPixel(0, 0, 0xFF102050u);
    QVERIFY(far.save(file("far.png")));
    QVERIFY(filled(2, 2, kBase, QImage::Format_RGB32).save(file("small.png")));
    // A colour change under alpha 0, and a corner of base at its top left.
    QImage clear = filled(2, 2, 0x00FF0000u, QImage::Format_ARGB32);
    QVERIFY(clear.save(file("clear-red.png")));
    // For a 32-bit format fill() stores the word as given, so the green survives in the file's
    // pixels although alpha is 0.
    clear.fill(0x0000FF00u);
    QVERIFY(clear.save(file("clear-green.png")));
    QImage corner = filled(2, 1, kBase, QImage::Format_RGB32);
    corner.setPixel(0, 0, 0xFF000000u);
    QVERIFY(corner.save(file("corner.png")));
    // 16-bit files whose pixels differ yet round to the same bytes.
    QImage deep(2, 1, QImage::Format_RGBA64);
    // 0x1212 is 0x12 times 257, the exact 16-bit form of the byte 0x12. The later 0x1220 is 4640,
    // and 4640 / 257 = 18.05 rounds back to 18, or 0x12; the other two channels behave alike.
    deep.setPixelColor(0, 0, QColor::fromRgba64(0x1212, 0x5656, 0x9A9A, 0xFFFF));
    deep.setPixelColor(1, 0, QColor::fromRgba64(0xFFFF, 0, 0, 0xFFFF));
    QVERIFY(deep.save(file("deep.png")));
    deep.setPixelColor(0, 0, QColor::fromRgba64(0x1220, 0x5660, 0x9AA0, 0xFFFF));
    QVERIFY(deep.save(file("deep-lower.png")));
    // The file is closed, and its text flushed, when this local goes out of scope, which is before
    // any test reads it.
    QFile text(file("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an image");
}

void TestKvdiff::againstItselfIsIdentical()
{
    const KvToolRun run = runKvdiff({file("base.png"), file("base.png")});
    QCOMPARE(run.status, 0);
    // The leading newline makes the verdict a line of its own, and endsWith makes it the last one.
    QVERIFY(run.out.endsWith(QStringLiteral("\nIdentical\n")));
    // With no error the ratio divides by zero, so the text shows the infinity sign.
    QVERIFY(run.out.contains(QString::fromUtf8("PSNR: \u221E\n")));
    // Another format of the same pixels reads the same.
    QCOMPARE(runKvdiff({file("base.bmp"), file("base.png")}).status, 0);

    // Files deeper than 8 bits are compared at 8: identical there only.
    const KvToolRun deep = runKvdiff({file("deep.png"), file("deep-lower.png")});
    QCOMPARE(deep.status, 0);
    QVERIFY2(deep.out.endsWith(QStringLiteral("\nIdentical at 8 bits\n")), qPrintable(deep.out));
    const QJsonObject figures = QJsonDocument::fromJson(
                                    runKvdiff({file("deep.png"), file("deep-lower.png"), "--json"})
                                        .out.toUtf8())
                                    .object();
    // The JSON verdict stays the plain word; the reduced depth is told by the separate flag
    // checked next.
    QCOMPARE(figures["result"].toString(), QStringLiteral("identical"));
    QCOMPARE(figures["deeper_than_8_bits"].toBool(), true);
}

// Status 0 means equal or within the limits, 1 different, 2 bad usage and 3 an input that cannot
// be read. The names are bare here because exitStatus turns them into paths.
void TestKvdiff::exitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // one.png: one pixel of twelve off by 1 (8.3%); far.png: one by 32.
    QTest::newRow("differ") << QStringList{"base.png", "one.png"} << 1;
    // The limit is inclusive: a difference of 1 passes a maximum of 1. The far.png row below fails
    // since 32 is above 31.
    QTest::newRow("within max") << QStringList{"base.png", "one.png", "--fail-max", "1"} << 0;
    QTest::newRow("beyond max") << QStringList{"base.png", "far.png", "--fail-max=31"} << 1;
    // 1 of 12 pixels is 8.33%, which fits under 8.4 but not under the 8 of the next row.
    QTest::newRow("within percent")
        << QStringList{"base.png", "one.png", "--fail-percent", "8.4"} << 0;
    QTest::newRow("beyond percent")
        << QStringList{"base.png", "one.png", "--fail-percent", "8"} << 1;
    // 32 is within 40, but 8.33% is above 1%, and one broken limit is enough to fail.
    QTest::newRow("both must hold")
        << QStringList{"base.png", "far.png", "--fail-max", "40", "--fail-percent", "1"} << 1;
    // Above the threshold nothing differs, so no pixel is counted.
    QTest::newRow("threshold and percent")
        << QStringList{"base.png", "far.png", "--threshold", "32", "--fail-percent", "0"} << 0;
    QTest::newRow("no images") << QStringList{} << 2;
    QTest::newRow("one image") << QStringList{"base.png"} << 2;
    QTest::newRow("three images") << QStringList{"base.png", "one.png", "far.png"} << 2;
    QTest::newRow("unknown option") << QStringList{"base.png", "one.png", "--fast"} << 2;
    QTest::newRow("gain 0") << QStringList{"base.png", "one.png", "--gain", "0"} << 2;
    QTest::newRow("threshold word") << QStringList{"base.png", "one.png", "--threshold", "x"} << 2;
    QTest::newRow("percent over 100")
        << QStringList{"base.png", "one.png", "--fail-percent", "101"} << 2;
    QTest::newRow("value missing") << QStringList{"base.png", "one.png", "--fail-max"} << 2;
    QTest::newRow("output without format")
        << QStringList{"base.png", "one.png", "--output", "diff.xyz"} << 2;
    // A warning level is not a limit, so without one of the --fail options any difference still
    // gives 1.
    QTest::newRow("warn-max with no limits")
        << QStringList{"base.png", "one.png", "--warn-max", "0"} << 1;
    QTest::newRow("bad align") << QStringList{"base.png", "one.png", "--align", "left"} << 2;
    QTest::newRow("missing file") << QStringList{"base.png", "missing.png"} << 3;
    QTest::newRow("folder") << QStringList{".", "base.png"} << 3;
    QTest::newRow("not an image") << QStringList{"base.png", "notes.txt"} << 3;
}

void TestKvdiff::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    // Names with a three-letter suffix become paths in the test folder and "." becomes the folder
    // itself. A value such as 8.4 has a one-character suffix and passes through unchanged, so a
    // fixture with a longer or shorter suffix would not be found.
    for (QString& arg : args)
        if (arg == QLatin1String("."))
            arg = dir.path();
        else if (QFileInfo(arg).suffix().size() == 3 && !arg.startsWith(QLatin1Char('-')))
            arg = file(arg);
    const KvToolRun run = runKvdiff(args);
    QCOMPARE(run.status, status);
    // Status 1 is a result and not an error, so the message on stderr is required from 2 upwards.
    if (status >= 2)
        QVERIFY(run.err.startsWith(QStringLiteral("kvdiff: ")));
    // Checked after each row; it matters for the row with the unknown output format, which must be
    // refused without creating the file.
    QVERIFY(!QFile::exists(file("diff.xyz")));
}

void TestKvdiff::jsonFigures()
{
    const KvToolRun run = runKvdiff({file("base.png"), file("one.png"), "--json"});
    QCOMPARE(run.status, 1);
    QJsonParseError error;
    const QJsonObject figures = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(figures["identical"].toBool(), false);
    QCOMPARE(figures["sizes_differ"].toBool(), false);
    QCOMPARE(figures["max_difference"].toInt(), 1);
    QCOMPARE(figures["max_at"].toObject()["x"].toInt(), 2);
    QCOMPARE(figures["max_at"].toObject()["y"].toInt(), 1);
    // One of 12 x 3 = 36 channel values is off by 1, so the mean is 1/36, the RMSE is the root of
    // 1/36, or 1/6, and the PSNR is 20 log10(255 / (1/6)), about 63.7 dB.
    QCOMPARE(figures["mean_absolute_difference"].toDouble(), 1.0 / 36.0);
    QCOMPARE(figures["rmse"].toDouble(), 1.0 / 6.0);
    QCOMPARE(figures["psnr_db"].toDouble(), 20.0 * std::log10(255.0 * 6.0));
    QCOMPARE(figures["differing_pixels"].toInt(), 1);
    QCOMPARE(figures["compared_pixels"].toInt(), 12);
    QCOMPARE(figures["changed_region"].toObject()["x"].toInt(), 2);
    QCOMPARE(figures["changed_region"].toObject()["width"].toInt(), 1);
    QCOMPARE(figures["result"].toString(), QStringLiteral("different"));
    QCOMPARE(figures["a"].toObject()["file"].toString(), file("base.png"));

    const QJsonObject same = QJsonDocument::fromJson(
                                 runKvdiff({file("base.png"), file("base.png"), "--json"})
                                     .out.toUtf8())
                                 .object();
    QCOMPARE(same["identical"].toBool(), true);
    // JSON has no infinity, so the figure is null. A missing key would be Undefined, for which
    // isNull() is false, so these checks also require the keys to be present.
    QVERIFY(same["psnr_db"].isNull());
    QVERIFY(same["max_at"].isNull());
    QVERIFY(same["changed_region"].isNull());
    QCOMPARE(same["result"].toString(), QStringLiteral("identical"));
}

void TestKvdiff::sizesDifferAlwaysFail()
{
    // The 2 x 2 centred on the 4 x 3 covers equal pixels only, and still fails.
    const KvToolRun run = runKvdiff(
        {file("base.png"), file("small.png"), "--fail-max", "255", "--json"});
    // A limit of 255 admits any 8-bit difference, so the failure can come from the sizes alone.
    QCOMPARE(run.status, 1);
    const QJsonObject figures = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(figures["sizes_differ"].toBool(), true);
    QCOMPARE(figures["overlap"].toObject()["width"].toInt(), 2);
    QCOMPARE(figures["overlap"].toObject()["height"].toInt(), 2);
    QCOMPARE(figures["max_difference"].toInt(), 0);
    const KvToolRun text = runKvdiff({file("base.png"), file("small.png")});
    QVERIFY(text.out.contains(QStringLiteral("Sizes differ: compared over the 2 x 2 overlap")));
}

void TestKvdiff::writesThePictures()
{
    // Without a threshold the output is the difference times the gain, on opaque black.
    QCOMPARE(
        runKvdiff({file("base.png"), file("far.png"), "--output", file("diff.png"), "--gain", "4"})
            .status,
        1);
    std::vector<QRgb> expected(12, 0xFF000000u);
    expected[0] = 0xFF000080u; // 32 times 4
    COMPARE_WORDS(pixelWords(QImage(file("diff.png"))), expected);

    // With a threshold the output becomes a highlight picture: pixels above it are marked, and the
    // rest are the first image in dimmed grey.
    QCOMPARE(runKvdiff({file("base.png"), file("far.png"), "--output", file("high.png"),
                        "--threshold", "8"})
                 .status,
             1);
    // qGray weighs (11 x 16 + 16 x 32 + 5 x 48) / 32 = 29, and half of that is 14 in integer
    // division.
    const int grey = qGray(kBase) / 2;
    std::vector<QRgb> highlighted(12, qRgb(grey, grey, grey));
    highlighted[0] = kHighlightColour;
    COMPARE_WORDS(pixelWords(QImage(file("high.png"))), highlighted);
}

void TestKvdiff::failedWriteLeavesNoFile()
{
    const QString target = file("no-such-folder/diff.png");
    // Listed before the run, so that a partial or temporary file left in the folder would show up
    // as a change.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    const KvToolRun run = runKvdiff({file("base.png"), file("one.png"), "--output", target});
    // The images differ, which alone would give 1; the failed write takes precedence.
    QCOMPARE(run.status, 4);
    QVERIFY(run.err.contains(QStringLiteral("diff.png")));
    QVERIFY(!QFile::exists(target));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestKvdiff::comparisonChoices_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line"); // a line the figures must hold
    // Red against green is 255 apart in two channels when alpha is ignored. Premultiplying by
    // alpha 0 turns both into zero, hence the next row's verdict.
    QTest::newRow("straight: colour under alpha 0 differs")
        << QStringList{"clear-red.png", "clear-green.png"} << 1
        << "Largest difference: 255 at (0, 0)";
    QTest::newRow("premultiplied: it does not")
        << QStringList{"clear-red.png", "clear-green.png", "--premultiplied"} << 0 << "Identical";
    // base is 4 x 3 and corner 2 x 1, black at its first pixel: centred,
    // that pixel meets base's (1, 1); aligned top-left, base's (0, 0).
    QTest::newRow("centred") << QStringList{"base.png", "corner.png"} << 1
                             << "Largest difference: 48 at (1, 1)";
    QTest::newRow("top-left") << QStringList{"base.png", "corner.png", "--align", "top-left"} << 1
                              << "Largest difference: 48 at (0, 0)";
    // 32 is under the limit of 40 but over the warning level of 10, so the verdict changes while
    // the status stays 0.
    QTest::newRow("warning within the limits")
        << QStringList{"base.png", "far.png", "--fail-max", "40", "--warn-max", "10"} << 0
        << "Warning";
    QTest::newRow("no warning below it")
        << QStringList{"base.png", "one.png", "--fail-max", "40", "--warn-max", "10"} << 0
        << "Within limits";
}

void TestKvdiff::comparisonChoices()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, line);
    for (QString& arg : args)
        if (arg.endsWith(QLatin1String(".png")))
            arg = file(arg);
    const KvToolRun run = runKvdiff(args);
    QCOMPARE(run.status, status);
    // Compares whole lines, so "Identical" would not be satisfied by "Identical at 8 bits".
    QVERIFY2(run.out.split(QLatin1Char('\n')).contains(line), qPrintable(run.out));
}

// Runs with a QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestKvdiff)
#include "tst_kvdiff.moc"
