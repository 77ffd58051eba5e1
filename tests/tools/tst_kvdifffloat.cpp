// kvdiff run as a process on float images written by the test through
// OpenEXR: the float figures and their JSON names, the threshold and the
// limits in linear units, layers, comparing what is shown, and a float
// image against an 8-bit one.
#include "tests/common/toolrun.h"
#include "tests/floatimage/hdrfixtures.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Channel name to its float values, row by row.
using Channels = std::map<std::string, std::vector<float>>;

// Each vector must hold w x h values, as nothing here checks its length. Failure comes back as
// false, so that the caller's QVERIFY stops the test at the right place.
bool writeExr(const QString& path, int w, int h, const Channels& channels)
{
    // OpenEXR reports errors by throwing; an exception must not escape into the Qt Test runner.
    try {
        Imf::Header header(w, h);
        Imf::FrameBuffer frameBuffer;
        // A channel has to be both declared in the header and given a slice under the same name,
        // or its values would not reach the file.
        for (const auto& [name, values] : channels) {
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
            // The slice keeps a pointer and does not copy, so the vectors must outlive
            // writePixels. The value at (x, y) is read from x * 4 + y * 4 * w bytes past the
            // start. The const_cast is needed because Slice takes a writable pointer, though
            // writing a file only reads through it.
            frameBuffer.insert(
                name,
                Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(const_cast<float*>(values.data())),
                           sizeof(float), sizeof(float) * size_t(w)));
        }
        // The file is finished by this object's destructor at the end of the try block, before
        // true is returned.
        Imf::OutputFile file(QFile::encodeName(path).constData(), header);
        file.setFrameBuffer(frameBuffer);
        file.writePixels(h);
    } catch (const std::exception& e) {
        qWarning("EXR not written: %s", e.what());
        return false;
    }
    return true;
}

// A 2 x 1 RGB image: the first pixel's R is `red`, the rest fixed.
Channels rgb(float red)
{
    // The pixels are (red, 0.5, 1) and (0.25, 0, 2). The 2 lies above display white, so the data
    // also exercises values an 8-bit image cannot hold.
    return {{"R", {red, 0.25f}}, {"G", {0.5f, 0.0f}}, {"B", {1.0f, 2.0f}}};
}

KvToolRun runKvdiff(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvdiff"), QStringLiteral(KVDIFF_PATH)), args);
}

// Output that does not parse gives an empty object, whose lookups then convert to 0, false or an
// empty string.
QJsonObject jsonOf(const KvToolRun& run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

} // namespace

// The tests share the images written by initTestCase; radianceFiles and writesThePictures add
// files of their own to the same folder.
class TestKvdiffFloat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identicalFiles();
    void radianceFiles();
    void limitsInLinearUnits_data();
    void limitsInLinearUnits();
    void jsonNamesEachFigure();
    void writesThePictures();
    void layers();
    void comparesWhatIsShown();
    void floatAgainstEightBit();
    void badUsage_data();
    void badUsage();
    void unreadableAgainstFloat();

private:
    // Names are taken as Latin-1, which is enough for the plain ASCII fixture names.
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
};

void TestKvdiffFloat::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY(writeExr(file("a.exr"), 2, 1, rgb(0.5f)));
    // R off by 1/32 at (0, 0).
    QVERIFY(writeExr(file("b.exr"), 2, 1, rgb(0.53125f)));
    QVERIFY(
        writeExr(file("wide.exr"), 3, 1, {{"R", {0, 0, 0}}, {"G", {0, 0, 0}}, {"B", {0, 0, 0}}}));
    // Above 1 both show as white; two stops down they do not.
    QVERIFY(writeExr(file("bright2.exr"), 1, 1, {{"R", {2}}, {"G", {2}}, {"B", {2}}}));
    QVERIFY(writeExr(file("bright3.exr"), 1, 1, {{"R", {3}}, {"G", {3}}, {"B", {3}}}));
    // The same default layer; the diffuse layers differ.
    Channels layered = rgb(0.5f);
    // The part before the dot is the layer name; the plain R, G and B form the default layer.
    layered["diffuse.R"] = {0.1f, 0.2f};
    layered["diffuse.G"] = {0.1f, 0.2f};
    layered["diffuse.B"] = {0.1f, 0.2f};
    QVERIFY(writeExr(file("layers1.exr"), 2, 1, layered));
    // Only the second pixel's green changes, from 0.2 to 0.7.
    layered["diffuse.G"] = {0.1f, 0.7f};
    QVERIFY(writeExr(file("layers2.exr"), 2, 1, layered));
    // 1.0, 0.18 and 0 are 255, 118 and 0 under sRGB.
    QVERIFY(writeExr(file("grey.exr"), 1, 1, {{"R", {1.0f}}, {"G", {0.18f}}, {"B", {0}}}));
    QImage png(1, 1, QImage::Format_RGB32);
    png.setPixel(0, 0, qRgb(255, 118, 0));
    QVERIFY(png.save(file("grey.png")));
    // Green is 84 instead of 118, a difference of 34 levels from grey.exr as shown.
    png.setPixel(0, 0, qRgb(255, 84, 0));
    QVERIFY(png.save(file("dim.png")));
}

void TestKvdiffFloat::identicalFiles()
{
    const KvToolRun run = runKvdiff({file("a.exr"), file("a.exr")});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains(QStringLiteral("Compared as float, in linear units")));
    QVERIFY(run.out.contains(QStringLiteral("rel MSE: mean (A - B)^2 / (A^2 + 0.01)")));
    QVERIFY(run.out.endsWith(QStringLiteral("\nIdentical\n")));
    // Different sizes always fail, even where the overlap is equal.
    QCOMPARE(runKvdiff({file("a.exr"), file("wide.exr"), QStringLiteral("--fail-max=9")}).status,
             1);
}

void TestKvdiffFloat::radianceFiles()
{
    for (const auto& [name, rows] :
         {std::pair{"flat.hdr", HdrRows::Flat}, std::pair{"runs.hdr", HdrRows::RunLength}}) {
        // Declared inside the loop so that each file is closed and flushed before kvdiff opens it.
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(hdrFile(2, 8, rows));
    }
    // 8 x 2 pixels need sixteen values per channel, and a vector built from a size alone is filled
    // with zeros.
    QVERIFY(writeExr(file("zeros.exr"), 8, 2,
                     {{"R", std::vector<float>(16)},
                      {"G", std::vector<float>(16)},
                      {"B", std::vector<float>(16)}}));
    // The same pixels in two encodings; no alpha in either.
    const KvToolRun same = runKvdiff({file("flat.hdr"), file("runs.hdr"), "--json"});
    QCOMPARE(same.status, 0);
    QCOMPARE(jsonOf(same).value("identical").toBool(), true);
    QCOMPARE(jsonOf(same).value("channels").toInt(), 3);
    // Against an EXR, still as float.
    const KvToolRun exr = runKvdiff({file("zeros.exr"), file("flat.hdr"), "--json"});
    QCOMPARE(exr.status, 1);
    QCOMPARE(jsonOf(exr).value("compared_as").toString(), QStringLiteral("float"));
    // Any non-zero value in the Radiance file is enough, as the EXR is zero throughout.
    QVERIFY(jsonOf(exr).value("max_abs").toDouble() > 0.0);
}

// The one difference between a.exr and b.exr is 0.03125, in one of two pixels. The limits are
// placed on either side of it, or exactly on it.
void TestKvdiffFloat::limitsInLinearUnits_data()
{
    QTest::addColumn<QStringList>("limits");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result");
    QTest::newRow("no limit") << QStringList() << 1 << "Different";
    // 0.03125 is above 0.01, so one pixel of two counts as changed, and 50% breaks a limit of 0.
    // With 0.05 in the next row no pixel counts and 0% passes.
    QTest::newRow("over the threshold")
        << QStringList{"--threshold", "0.01", "--fail-percent", "0"} << 1 << "Different";
    QTest::newRow("under the threshold")
        << QStringList{"--threshold", "0.05", "--fail-percent", "0"} << 0 << "Within limits";
    // Equal to the difference, which shows that the limit is inclusive.
    QTest::newRow("within fail-max")
        << QStringList{"--fail-max", "0.03125"} << 0 << "Within limits";
    QTest::newRow("over fail-max") << QStringList{"--fail-max", "0.03"} << 1 << "Different";
    QTest::newRow("warning") << QStringList{"--fail-max", "1", "--warn-max", "0.01"} << 0
                             << "Warning";
}

void TestKvdiffFloat::limitsInLinearUnits()
{
    QFETCH(QStringList, limits);
    QFETCH(QString, result);
    const KvToolRun run = runKvdiff(QStringList{file("a.exr"), file("b.exr")} + limits);
    // QTEST compares with the named column of the current row, so status needs no QFETCH.
    QTEST(run.status, "status");
    QVERIFY2(run.out.endsWith(QLatin1Char('\n') + result + QLatin1Char('\n')), qPrintable(run.out));
}

void TestKvdiffFloat::jsonNamesEachFigure()
{
    const KvToolRun run = runKvdiff({file("a.exr"), file("b.exr"),
                                     QStringLiteral("--threshold=0.01"), QStringLiteral("--json")});
    QCOMPARE(run.status, 1);
    const QJsonObject o = jsonOf(run);
    QCOMPARE(o.value("compared_as").toString(), QStringLiteral("float"));
    // One value of six differs, by 1/32, where A is 0.5.
    const double d = 0.03125;
    QCOMPARE(o.value("max_abs").toDouble(), d);
    QCOMPARE(o.value("mean_abs").toDouble(), d / 6);
    // Two pixels of three channels give six values, five of them with no error, so the mean square
    // is d * d / 6.
    QCOMPARE(o.value("rmse").toDouble(), std::sqrt(d * d / 6));
    // The squared error is divided by A * A + 0.01 = 0.25 + 0.01 = 0.26 and then averaged over the
    // six values.
    QCOMPARE(o.value("relmse").toDouble(), d * d / 0.26 / 6);
    // The peak is taken as 1.0 in linear units, so this is 10 log10(1 / mean square), about 37.9
    // dB.
    QCOMPARE(o.value("psnr_db").toDouble(), 10 * std::log10(6 / (d * d)));
    QCOMPARE(o.value("changed_pixels").toInt(), 1);
    QCOMPARE(o.value("compared_pixels").toInt(), 2);
    QCOMPARE(o.value("changed_percent").toDouble(), 50.0);
    QCOMPARE(o.value("threshold").toDouble(), 0.01);
    QCOMPARE(o.value("result").toString(), QStringLiteral("different"));
    // R, G and B: neither file has alpha.
    const QJsonObject perChannel = o.value("per_channel").toObject();
    // QJsonObject returns its keys sorted, hence B, G, R.
    QCOMPARE(perChannel.keys(), (QStringList{"B", "G", "R"}));
    const QJsonObject red = perChannel.value("R").toObject();
    QCOMPARE(red.value("max_abs").toDouble(), d);
    // A channel's mean is over its own two values, not over the six of the whole image.
    QCOMPARE(red.value("mean_abs").toDouble(), d / 2);
    QCOMPARE(red.value("changed_pixels").toInt(), 1);
    // Green is equal in both files, so its PSNR is infinite and is written as null.
    QVERIFY(perChannel.value("G").toObject().value("psnr_db").isNull());
    QCOMPARE(perChannel.value("G").toObject().value("max_abs").toDouble(), 0.0);
}

void TestKvdiffFloat::writesThePictures()
{
    const QStringList files{file("a.exr"), file("b.exr")};
    // Highlight: (0, 0) changed; (1, 0) is A's (0.25, 0, 2), shown as
    // (137, 0, 255), in grey at half brightness.
    QCOMPARE(
        runKvdiff(files + QStringList{"--threshold", "0.01", "--output", file("h.png")}).status, 1);
    const QImage highlight(file("h.png"));
    QCOMPARE(highlight.size(), QSize(2, 1));
    QCOMPARE(highlight.pixel(0, 0), 0xFFFF00FFu);
    // qGray gives (11 x 137 + 5 x 255) / 32 = 86 and half is 43. The later 99 comes the same way
    // from (27 x 188 + 5 x 255) / 32 = 198.
    QCOMPARE(highlight.pixel(1, 0), qRgb(43, 43, 43));
    QCOMPARE(
        runKvdiff(files + QStringList{"--threshold", "0.05", "--output", file("h.png")}).status, 1);
    // Under the threshold: A's (0.5, 0.5, 1), shown as (188, 188, 255), in grey.
    QCOMPARE(QImage(file("h.png")).pixel(0, 0), qRgb(99, 99, 99));
    // Difference of the shown images: 0.5 and 0.53125 are 188 and 193 in R.
    QCOMPARE(runKvdiff(files + QStringList{"--gain", "2", "--output", file("d.png")}).status, 1);
    const QImage difference(file("d.png"));
    // (193 - 188) x 2 = 10 in red; the subtraction is done on the 8-bit shown values, not on the
    // linear ones.
    QCOMPARE(difference.pixel(0, 0), qRgb(10, 0, 0));
    QCOMPARE(difference.pixel(1, 0), qRgb(0, 0, 0));
}

void TestKvdiffFloat::layers()
{
    const QStringList files{file("layers1.exr"), file("layers2.exr")};
    // Without --layer the default layer is compared, and that is the same in both files.
    QCOMPARE(runKvdiff(files).status, 0);
    const KvToolRun diffuse = runKvdiff(files + QStringList{"--layer", "diffuse", "--json"});
    QCOMPARE(diffuse.status, 1);
    const QJsonObject o = jsonOf(diffuse);
    QCOMPARE(o.value("a").toObject().value("layer").toString(), QStringLiteral("diffuse"));
    // 0.7 and 0.2 are not exact as floats, so the expected value is built from the rounded floats;
    // a literal 0.5 would be off by about 1.5e-8, too much for QCOMPARE on doubles.
    QCOMPARE(o.value("max_abs").toDouble(), double(0.7f) - double(0.2f));
    const KvToolRun missing = runKvdiff(files + QStringList{"--layer", "specular"});
    // A missing layer counts as an unreadable input, and the message names a layer that does
    // exist.
    QCOMPARE(missing.status, 3);
    QVERIFY2(missing.err.contains(QStringLiteral("no layer 'specular'")), qPrintable(missing.err));
    QVERIFY2(missing.err.contains(QStringLiteral("diffuse")), qPrintable(missing.err));
}

void TestKvdiffFloat::comparesWhatIsShown()
{
    const QStringList files{file("bright2.exr"), file("bright3.exr")};
    // Compared as floats, 2 and 3 differ.
    QCOMPARE(runKvdiff(files).status, 1);
    // Giving a view switches to the 8-bit shown values, where both clip to 255.
    const KvToolRun shown = runKvdiff(files + QStringList{"--view", "linear"});
    QCOMPARE(shown.status, 0);
    QVERIFY2(shown.out.startsWith(QStringLiteral("Compared as shown, at 8 bits: A float, through "
                                                 "Linear at exposure 0; B float")),
             qPrintable(shown.out));
    // Two stops down: 0.5 and 0.75 show apart; the limits are levels again.
    const KvToolRun darker = runKvdiff(files + QStringList{"--exposure=-2", "--json"});
    QCOMPARE(darker.status, 1);
    const QJsonObject o = jsonOf(darker);
    QVERIFY(o.value("max_difference").toInt() > 0);
    QCOMPARE(o.value("shown").toObject().value("exposure").toDouble(), -2.0);
    QCOMPARE(o.value("shown").toObject().value("view").toString(), QStringLiteral("srgb"));
    // 255 admits any difference between levels, which shows the limit is no longer in linear
    // units.
    QCOMPARE(runKvdiff(files + QStringList{"--exposure=-2", "--fail-max", "255"}).status, 0);
}

void TestKvdiffFloat::floatAgainstEightBit()
{
    // One float input is enough to compare as shown, with no option asking for it.
    const KvToolRun same = runKvdiff({file("grey.exr"), file("grey.png")});
    QCOMPARE(same.status, 0);
    QVERIFY2(same.out.startsWith(QStringLiteral("Compared as shown, at 8 bits: A float, through "
                                                "sRGB at exposure 0; B as stored\n")),
             qPrintable(same.out));
    QVERIFY(same.out.endsWith(QStringLiteral("\nIdentical\n")));
    // The inputs are swapped here, so that the float one is B and the a_float and b_float flags
    // can be told apart.
    const KvToolRun dim = runKvdiff({file("dim.png"), file("grey.exr"), QStringLiteral("--json")});
    QCOMPARE(dim.status, 1);
    const QJsonObject o = jsonOf(dim);
    QCOMPARE(o.value("max_difference").toInt(), 118 - 84);
    // Neither has alpha: R, G and B only, as for two 8-bit RGB images.
    QCOMPARE(o.value("channels").toInt(), 3);
    QCOMPARE(o.value("shown").toObject().value("a_float").toBool(), false);
    QCOMPARE(o.value("shown").toObject().value("b_float").toBool(), true);
}

void TestKvdiffFloat::badUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("linear threshold not a number")
        << QStringList{"a.exr", "b.exr", "--threshold", "much"} << "--threshold takes a number";
    QTest::newRow("negative fail-max")
        << QStringList{"a.exr", "b.exr", "--fail-max", "-1"} << "--fail-max takes a number";
    // One input is 8-bit, so the comparison is in levels and a fraction is refused, although 0.5
    // would do between two float files.
    QTest::newRow("levels are whole when shown")
        << QStringList{"grey.exr", "grey.png", "--threshold", "0.5"}
        << "--threshold takes a whole number from 0 to 255";
    QTest::newRow("exposure out of range")
        << QStringList{"a.exr", "b.exr", "--exposure", "11"} << "--exposure takes a number";
    QTest::newRow("unknown view") << QStringList{"a.exr", "b.exr", "--view", "aces"}
                                  << "--view takes srgb, gamma2.2 or linear";
    QTest::newRow("layer of 8-bit images")
        << QStringList{"grey.png", "dim.png", "--layer", "diffuse"} << "neither input is one";
}

void TestKvdiffFloat::badUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // The first two entries of each row must be the file names. They exist on disk, so a status of
    // 2 comes from the options and not from a failed read.
    for (int i = 0; i < 2; ++i)
        args[i] = dir.filePath(args[i]);
    const KvToolRun run = runKvdiff(args);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

// A float input against a file that cannot be read: the read fails, not
// the limit meant for floats.
void TestKvdiffFloat::unreadableAgainstFloat()
{
    // gone.exr is not written by any test. A threshold of 0.01 is valid between floats but not for
    // levels, so a check of the options made too early could end with status 2 instead.
    const KvToolRun run = runKvdiff(
        {file("a.exr"), file("gone.exr"), QStringLiteral("--threshold=0.01")});
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(QStringLiteral("gone.exr")), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestKvdiffFloat)
#include "tst_kvdifffloat.moc"
