// kvedit run as a process: settings round trips compared word for word,
// the exit statuses and what a failed run leaves behind.
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/editorstate.h"
#include "editing/filtertable.h"
#include "fileio/filenamecodec.h"
#include "filters/imagefilterconvolvebase.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/imagewords.h"
#include "tests/common/noiseimage.h"
#include "tests/common/smalltmpfs.h"
#include "tests/common/toolrun.h"

#include <QtTest>

#include <langinfo.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

// Drives the kvedit program as a separate process and judges it by exit status, printed text,
// pixels written and files left in the folder. Fixtures go into a temporary directory that is made
// anew before each test function and each data row, so the listings at the end of a test can be
// exact. The _data functions hold command lines with placeholder words, and the test functions
// swap these for real paths before the run. Expected pixels are either fixed words, the output of
// a second run, or the image that the editor's own classes compose inside the test process.
Q_DECLARE_METATYPE(std::vector<QRgb>)

namespace {

using Run = KvToolRun;

QString kveditPath()
{
    return toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH));
}

// Arguments go to the process as a list, with no shell between, so values such as "in.####.png"
// need no quoting.
Run runKvedit(const QStringList& args)
{
    return runProgram(kveditPath(), args);
}

// Runs kvedit through the shell, for a memory limit or raw file name bytes.
Run runKveditInShell(const QString& script, const QStringList& args)
{
    // With sh -c, the first argument after the script becomes $0 and the rest become $1 onwards.
    // Passing the tool's path there lets a script start kvedit as "$0" and hand on its arguments
    // as "$@".
    return runProgram(QStringLiteral("/bin/sh"), QStringList{"-c", script, kveditPath()} + args);
}

// The device number counts for device nodes alone; for a FIFO it is ignored, hence the default of
// 0. Making a device node needs a privilege that an ordinary user lacks, so callers must handle
// false.
bool makeNode(const QString& path, mode_t mode, dev_t device = 0)
{
    return ::mknod(QFile::encodeName(path).constData(), mode, device) == 0;
}

// An unreadable file and an empty one both give an empty array, so a caller that must tell them
// apart has to check separately.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JPEG with bytes flipped all through its coded data.
QByteArray damagedJpeg()
{
    // The loop starts at byte 20, touches each seventh byte and stops before the last two, which
    // are the end marker. XOR with a value other than zero changes each byte it touches, so none
    // of the hits is lost.
    QByteArray bytes = claimed::encoded(filled(32, 32, 0xFF336699), "jpeg");
    // Damaged inside; its end-of-image marker stays, so it is not cut short.
    for (int i = 20; i < bytes.size() - 2; i += 7)
        bytes[i] = char(bytes[i] ^ 0x5A);
    return bytes;
}

} // namespace

// A slot named x_data supplies the rows for the slot x, and Qt Test calls init() before each row.
// Rows therefore share no files, and a test may reuse names such as "out.png" freely.
class TestKvedit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTrips_data();
    void roundTrips();
    void keepAlphaWritesTheSourceAlpha();
    void sameResultAsTheEditorCode();
    void helpPrintsUsage();
    void errors_data();
    void errors();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void fullDiskKeepsTheOldOutput_data();
    void fullDiskKeepsTheOldOutput();
    void outputThatIsNotAFile_data();
    void outputThatIsNotAFile();
    void outOfMemoryIsAnError_data();
    void outOfMemoryIsAnError();
    void fileNameThatIsNotUtf8();
    void lookGivesItsOptionsResult();
    void saveLookAloneProcessesNothing();
    void lookRefusals_data();
    void lookRefusals();
    void sequenceEqualsSingleRuns_data();
    void sequenceEqualsSingleRuns();
    void missingFrameFailsThatFrameAlone();
    void skipExistingLeavesOutputsUntouched();

private:
    // Only builds the name; the file need not exist, which the tests of missing inputs rely on.
    // init() must have run, since m_dir is empty before it.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Frames 1 to count of "in.####.png", each of its own colours.
    void saveFrames(int count)
    {
        // The factors suit up to 6 frames, the most used here: 6 * 40 is 240. With 7 the red would
        // be 280, which qRgb cuts to 24, so the colours would no longer climb evenly from frame to
        // frame.
        for (int f = 1; f <= count; ++f)
            save(QStringLiteral("in.%1.png").arg(f, 4, 10, QLatin1Char('0')),
                 wordsImage(3,
                            {qRgb(f * 40, 10, 200), qRgb(90, f * 30, 20), 0xFF808080,
                             qRgba(5, 250, f * 20, 128), 0xFF000000, qRgb(200, 200, f)}));
    }
    QByteArray contents(const QString& name) const
    {
        // Gives an empty array when the file cannot be opened, so two missing files would compare
        // as equal. Tests guard against that by checking the exit status or that the bytes are not
        // empty.
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString save(const QString& name, const QImage& image)
    {
        // The suffix of the name picks the image format. A fixture that cannot be written stops
        // the whole program, because a later failure would otherwise be blamed on kvedit.
        const QString file = path(name);
        if (!image.save(file))
            qFatal("cannot write the fixture %s", qPrintable(file));
        return file;
    }
    QString saveBytes(const QString& name, const QByteArray& bytes)
    {
        // The file is closed when it goes out of scope, so the bytes are on disk before the caller
        // starts kvedit.
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
        return file.fileName();
    }
    QStringList entries() const
    {
        // QDir::System is needed for FIFOs and device nodes, which would otherwise be left out.
        // The list comes back sorted by name, so expected lists must be written in that order.
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }

    // Held by pointer so that init() can replace it. Assigning a new directory destroys the old
    // object, which deletes the folder of the previous test with all its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestKvedit::init()
{
    // Set before the first path of the test is made, so that names are turned to bytes and back in
    // one way throughout the test.
    kvUseByteExactFileNames();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestKvedit::roundTrips_data()
{
    // The expected words are the two pixels of a row, left to right, as read back from the output
    // file.
    QTest::addColumn<QStringList>("args"); // PRIMARY, SECONDARY, DOT and OUT are replaced
    QTest::addColumn<std::vector<QRgb>>("expected");

    // Primary: black and a grey of 200 (its brightest Value); Secondary: black
    // and a violet whose red is 200 and whose Value is 255.
    QTest::newRow("no option: shown as loaded")
        << QStringList{"--primary", "PRIMARY", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC8C8C8};
    // The limit counts pixels along a side and is inclusive: the image is 2 wide and the limit is
    // 2, so it still loads.
    QTest::newRow("size limit just wide enough")
        << QStringList{"--primary", "PRIMARY", "--max-pixels", "2", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC8C8C8};
    // A flip of "none" moves no pixel, yet naming it ends the plain copy of the loaded image: the
    // grey goes from 200 (C8) to 168 (A8). The difference from the first row is what this row pins
    // down.
    QTest::newRow("any option runs levels at defaults")
        << QStringList{"--primary", "PRIMARY", "--flip", "none", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // The same pixels as the row above must come out, since the number of threads may change the
    // speed but not the result.
    QTest::newRow("pixel work on three threads")
        << QStringList{"--primary", "PRIMARY", "--flip",   "none",
                       "--threads", "3",       "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // The Value histogram of the load is the one the levels read.
    QTest::newRow("levels of the type loaded with")
        << QStringList{"--primary", "PRIMARY", "--levels", "value:0,0.5,1", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // The full range leaves the defaults alone and lifts the grey once Mid
    // Point is below it, given before or after the type.
    QTest::newRow("full levels range at defaults")
        << QStringList{"--primary", "PRIMARY", "--levels-range", "full", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC8C8C8};
    // Here the range is named before the levels. A mid point of 0.4 instead of 0.5 lifts the grey
    // from 200 (C8) to 209 (D1), where the source range at 0.5 gives 168.
    QTest::newRow("full levels range, mid point 0.4")
        << QStringList{"--primary", "PRIMARY",       "--levels-range", "full",
                       "--levels",  "value:0,0.4,1", "--output",       "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFD1D1D1};
    // Naming the source range gives the same 168 as leaving the option out, which shows that it is
    // the default.
    QTest::newRow("source levels range named")
        << QStringList{"--primary", "PRIMARY",       "--levels-range", "source",
                       "--levels",  "value:0,0.5,1", "--output",       "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // On a row of two pixels the flip swaps them and the half turn swaps them back, so black stays
    // on the left. Were one of the two steps dropped, the grey would come first.
    QTest::newRow("flip and rotate")
        << QStringList{"--primary", "PRIMARY", "--flip",   "horizontal",
                       "--rotate",  "180",     "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // Without a blend, --active decides which layer is written. No setting is given to the
    // Secondary, so its violet passes through unchanged, just as the Primary does in the first
    // row.
    QTest::newRow("active secondary, shown as loaded")
        << QStringList{"--primary", "PRIMARY",   "--secondary", "SECONDARY",
                       "--active",  "secondary", "--output",    "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC800FF};
    // The red histogram tops out at 200 where the Value one reaches 255.
    QTest::newRow("levels type recomputes the histogram")
        << QStringList{"--primary",   "PRIMARY",  "--secondary", "SECONDARY", "--levels",
                       "red:0,0.5,1", "--active", "secondary",   "--output",  "OUT.png"}
        << std::vector<QRgb>{0xFF000000, 0xFFA800FF};
    // The expected white matches the violet's largest channel, its blue of 255. A mean of the
    // channels 200, 0 and 255 would give a grey of about 152 instead.
    QTest::newRow("gray filter") << QStringList{"--primary", "SECONDARY", "--filter",
                                                "gray:high", "--output",  "OUT"}
                                 << std::vector<QRgb>{0xFF000000, 0xFFFFFFFF};
    // Brightness 0 makes everything black, which the filter then inverts.
    QTest::newRow("brightness before the filter")
        << QStringList{"--primary", "SECONDARY", "--brightness", "0",
                       "--filter",  "invert",    "--output",     "OUT"}
        << std::vector<QRgb>{0xFFFFFFFF, 0xFFFFFFFF};
    // Add at full strength gives the Secondary where it lies over the Primary.
    QTest::newRow("blend add, one white pixel at the right")
        << QStringList{"--primary", "PRIMARY",   "--secondary", "DOT",      "--blend",
                       "add",       "--align-h", "right",       "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFFFFFFF};
    // The brightness follows --secondary and so belongs to that layer, which turns black. Had the
    // blend taken the image as loaded, the right pixel would be violet.
    QTest::newRow("blend add of the secondary's adjusted image")
        << QStringList{"--primary", "PRIMARY", "--secondary", "SECONDARY", "--brightness",
                       "0",         "--blend", "add",         "--output",  "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFF000000};
    // The inactive Secondary is recomputed for a flip alone.
    QTest::newRow("blend add of the secondary, flipped")
        << QStringList{"--primary",  "PRIMARY", "--secondary", "SECONDARY", "--flip",
                       "horizontal", "--blend", "add",         "--output",  "OUT"}
        << std::vector<QRgb>{0xFFC800FF, 0xFF000000};
}

void TestKvedit::roundTrips()
{
    QFETCH(QStringList, args);
    QFETCH(std::vector<QRgb>, expected);
    const QString primary = save("primary.png", wordsImage(2, {0xFF000000, 0xFFC8C8C8}));
    const QString secondary = save("secondary.png", wordsImage(2, {0xFF000000, 0xFFC800FF}));
    const QString dot = save("dot.png", filled(1, 1, 0xFFFFFFFF));
    const QString out = path("out.png");
    // Anything that starts with OUT becomes the whole output path, so "OUT.png" and "OUT" mean the
    // same file here. The replacement in errors() differs: it keeps what follows the word.
    for (QString& a : args) {
        if (a == QLatin1String("PRIMARY"))
            a = primary;
        else if (a == QLatin1String("DOT"))
            a = dot;
        else if (a == QLatin1String("SECONDARY"))
            a = secondary;
        else if (a.startsWith(QLatin1String("OUT")))
            a = out;
    }
    const Run run = runKvedit(args);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // A single image written with success prints nothing on the error stream; only sequences
    // report their progress there.
    QVERIFY(run.err.isEmpty());
    const QImage result(out);
    QCOMPARE(hexWords(pixelWords(result)), hexWords(expected));
    // The words alone cannot show this: an image with an alpha channel full of FF reads the same
    // as one without. Without --keep-alpha the file must have no such channel.
    QVERIFY(!result.hasAlphaChannel());
}

void TestKvedit::keepAlphaWritesTheSourceAlpha()
{
    // One pixel half transparent, one opaque and one a quarter opaque, so that a lost, fixed or
    // swapped alpha shows in the words.
    const QImage image = wordsImage(3, {0x80000000, 0xFFFFFFFF, 0x40C8C8C8});
    const QString primary = save("alpha.png", image);
    const QString out = path("out.png");

    QCOMPARE(runKvedit({"--primary", primary, "--output", out}).status, 0);
    // Without the option the alpha becomes FF and the colours stay as stored: 40C8C8C8 turns into
    // FFC8C8C8, not into a grey darkened by its transparency.
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords({0xFF000000, 0xFFFFFFFF, 0xFFC8C8C8}));

    QCOMPARE(runKvedit({"--primary", primary, "--keep-alpha", "--output", out}).status, 0);
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords(pixelWords(image)));

    // Through the whole chain the alpha still comes from the source.
    QCOMPARE(
        runKvedit({"--primary", primary, "--filter", "invert", "--keep-alpha", "--output", out})
            .status,
        0);
    // The filter inverts the colours alone. For the last pixel 255 - 200 is 55, or 37 in hex,
    // while its alpha of 40 stays.
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords({0x80FFFFFF, 0xFF000000, 0x40373737}));
}

void TestKvedit::sameResultAsTheEditorCode()
{
    // A gradient through every stage, the Secondary fitted and blended.
    QImage primaryImage(7, 5, QImage::Format_ARGB32);
    // Neither side matches the Primary's 7 x 5, so both the fit across the width and the alignment
    // at the bottom have work to do. The formulas below stay within 0 to 255, so no channel wraps.
    QImage secondaryImage(3, 4, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            primaryImage.setPixel(x, y, qRgba(x * 36, y * 60, 255 - x * y * 6, 255 - x * 10));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            secondaryImage.setPixel(x, y, qRgb(250 - x * 70, 20 + y * 50, 90));
    const QString primary = save("grad.png", primaryImage);
    const QString secondary = save("small.png", secondaryImage);
    const QString out = path("out.png");
    // A layer option applies to the layer named last before it. Blur, levels and rotation thus go
    // to the Primary, and the second --filter, after --secondary, to the Secondary without
    // counting as given twice.
    const Run run = runKvedit({"--primary",  primary,       "--color",     "hsv:1.5,0.8,1.2",
                               "--contrast", "1.4",         "--gamma",     "0.6",
                               "--filter",   "blur:medium", "--levels",    "saturation:0.1,0.4,0.9",
                               "--rotate",   "90",          "--secondary", secondary,
                               "--filter",   "sharpen:0.3", "--blend",     "horizontal",
                               "--strength", "0.8",         "--start",     "0.2",
                               "--end",      "0.6",         "--align-h",   "fit",
                               "--align-v",  "bottom",      "--output",    out});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    // The same settings written into the editor's records, as its controls do.
    KvImageFilterList filters[2];
    // Each layer gets a list of its own, because strengths are stored in the filter objects and a
    // shared one would mix the settings of the two layers. The layers are handed raw pointers to
    // these filters, so the lists are declared before the state and outlive it.
    createStandardFilters(filters[0], nullptr, nullptr);
    createStandardFilters(filters[1], nullptr, nullptr);
    KvEditorState state;
    KvEditLayer& p = *state.primaryLayer;
    p.setImage(QImage(primary));
    p.setColorType(1);
    p.setColorValues(1.5f, 0.8f, 1.2f);
    // The values are contrast, brightness and gamma in that order. The command line names no
    // brightness, so the neutral 1.0 stands in the middle.
    p.setBrightValues(1.4f, 1.0f, 0.6f);
    // Preset 1 is what the command line calls "medium". It is set on the filter before the layer
    // applies its adjustments.
    static_cast<KvImageFilterConvolveBase*>(filters[0][KvFilterBlur].get())->setStrengthPreset(1);
    p.setFilter(filters[0][KvFilterBlur].get(), KvFilterBlur);
    p.setLevelType(7);
    // Changing the levels type makes the histograms of the load out of date. They must be computed
    // again before applyAdjustments(), or the levels would work from the range of the former type.
    p.computeHistograms();
    p.setLevelMin(0.1f);
    p.setLevelMidpoint(0.4f);
    p.setLevelMax(0.9f);
    // The rotation is counted in quarter turns, so one step is the 90 of the command line.
    p.setRotStep(1);
    p.applyAdjustments();
    KvEditLayer& s = *state.secondaryLayer;
    s.setImage(QImage(secondary));
    auto* sharpen = static_cast<KvImageFilterConvolveBase*>(filters[1][KvFilterSharpen].get());
    // Preset 3 selects the custom strength, which is then set to 0.3. This is the counterpart of
    // "sharpen:0.3", where a number stands in place of a named strength.
    sharpen->setStrengthPreset(3);
    sharpen->setCustomStrength(0.3f);
    s.setFilter(sharpen, KvFilterSharpen);
    s.applyAdjustments();
    state.blend.type = BlendHorizontal;
    state.blend.strength = 0.8f;
    state.blend.start = 0.2f;
    state.blend.end = 0.6f;
    state.blend.alignH = BlendFitHorizontal;
    state.blend.alignV = BlendAlignBottom;
    // Both layers must have had applyAdjustments() called by now, since the blend works on their
    // adjusted images.
    const KvComposedResult expected = composeLayers(state);

    const QImage result(out);
    // The quarter turn makes the 7 x 5 Primary 5 x 7, and the blend keeps the Primary's size.
    // Checking it first gives a clearer failure than two word lists of the wrong shape.
    QCOMPARE(result.size(), QSize(5, 7));
    QCOMPARE(hexWords(pixelWords(result)), hexWords(pixelWords(expected.image)));
}

void TestKvedit::helpPrintsUsage()
{
    const Run run = runKvedit({"--help"});
    QCOMPARE(run.status, 0);
    // Asked for with --help, the usage text goes to standard output with status 0; the errors
    // below print nothing there.
    QVERIFY(run.out.startsWith(QLatin1String("Usage: kvedit --primary FILE")));
    QVERIFY(run.out.contains(QLatin1String("--keep-alpha")));
    for (const char* option :
         {"--look FILE", "--save-look FILE", "--frames LIST", "--jobs N", "--skip-existing",
          "(render.%04d.png)", "--levels-range source|full"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

void TestKvedit::errors_data()
{
    // IMAGE, TEXT, MISSING, FIFO, FOLDER, HUGE_JPG, HUGE_BMP, DAMAGED and OUT are replaced
    QTest::addColumn<QStringList>("args");
    // Status 2 stands for a command line that cannot be carried out and 3 for an input that cannot
    // be read. Status 4, for an output that cannot be written, has tests of its own further down.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("no arguments") << QStringList{} << 2 << "--primary FILE is required";
    QTest::newRow("no output") << QStringList{"--primary", "IMAGE"} << 2
                               << "--output FILE is required";
    QTest::newRow("unknown option")
        << QStringList{"--primary", "IMAGE", "--sepia", "--output", "OUT"} << 2
        << "unknown option '--sepia'";
    // A layer option needs a layer named before it, so the order of the arguments matters and not
    // just their presence.
    QTest::newRow("option before a layer")
        << QStringList{"--gamma", "2", "--primary", "IMAGE", "--output", "OUT"} << 2
        << "--gamma must follow";
    QTest::newRow("value out of range")
        << QStringList{"--primary", "IMAGE", "--contrast", "3.5", "--output", "OUT"} << 2
        << "bad value '3.5' for --contrast";
    // Number parsers commonly accept "nan", and comparing it with a limit gives false either way.
    // A check that only asks whether the value is below the minimum or above the maximum would let
    // it through.
    QTest::newRow("not a number") << QStringList{"--primary", "IMAGE",    "--gamma",
                                                 "nan",       "--output", "OUT"}
                                  << 2 << "bad value 'nan' for --gamma";
    QTest::newRow("bad colour") << QStringList{"--primary", "IMAGE",    "--color",
                                               "rgb:1,1",   "--output", "OUT"}
                                << 2 << "bad value 'rgb:1,1' for --color";
    QTest::newRow("strength on invert")
        << QStringList{"--primary", "IMAGE", "--filter", "invert:low", "--output", "OUT"} << 2
        << "bad value 'invert:low' for --filter";
    QTest::newRow("bad levels type")
        << QStringList{"--primary", "IMAGE", "--levels", "cyan:0,0.5,1", "--output", "OUT"} << 2
        << "bad value 'cyan:0,0.5,1' for --levels";
    // Only the types the Levels menu offers: not hue, luminance or any other id.
    for (const char* type : {"42", "-5", "6", "9", "hue", "luminance"}) {
        // The numbers are tried as well as the names because the editor keeps the levels type as a
        // plain int, such as the 7 used for saturation above. Such an id must not work as a way
        // round the list of names.
        const QString value = QString::fromLatin1(type) + QStringLiteral(":0,0.5,1");
        QTest::addRow("levels type %s not offered", type)
            << QStringList{"--primary", "IMAGE", "--levels", value, "--output", "OUT"} << 2
            << QStringLiteral("bad value '%1' for --levels").arg(value);
    }
    QTest::newRow("bad levels range")
        << QStringList{"--primary", "IMAGE", "--levels-range", "half", "--output", "OUT"} << 2
        << "bad value 'half' for --levels-range";
    QTest::newRow("bad rotation") << QStringList{"--primary", "IMAGE",    "--rotate",
                                                 "45",        "--output", "OUT"}
                                  << 2 << "bad value '45' for --rotate";
    // Refused although the first value was "none": a repeated option is an error whatever its
    // value, rather than the last one winning. The message names the layer, since the other layer
    // may have the option too.
    QTest::newRow("option twice") << QStringList{"--primary", "IMAGE",    "--flip",   "none",
                                                 "--flip",    "vertical", "--output", "OUT"}
                                  << 2 << "--flip given twice for the primary layer";
    QTest::newRow("missing value")
        << QStringList{"--primary", "IMAGE", "--output"} << 2 << "--output needs a value";
    QTest::newRow("blend without secondary")
        << QStringList{"--primary", "IMAGE", "--blend", "add", "--output", "OUT"} << 2
        << "a blend needs --secondary FILE";
    QTest::newRow("start above end")
        << QStringList{"--primary", "IMAGE", "--secondary", "IMAGE",    "--start",
                       "0.8",       "--end", "0.3",         "--output", "OUT"}
        << 2 << "--start must not be above --end";
    // The suffix chooses the format. OUT is replaced by the path of out.png and the rest is kept,
    // so the name tried here is "out.png.nope".
    QTest::newRow("unknown output format")
        << QStringList{"--primary", "IMAGE", "--output", "OUT.nope"} << 2
        << "cannot tell an image format";
    QTest::newRow("frames without a sequence")
        << QStringList{"--primary", "IMAGE", "--frames", "1-3", "--output", "OUT"} << 2
        << "--frames needs a file name with a frame number field";
    QTest::newRow("bad frame list")
        << QStringList{"--primary", "IMAGE", "--frames", "3-1", "--output", "OUT"} << 2
        << "'3-1' ends before it starts";
    QTest::newRow("no threads") << QStringList{"--primary", "IMAGE",    "--threads",
                                               "0",         "--output", "OUT"}
                                << 2 << "bad value '0' for --threads";
    QTest::newRow("no jobs") << QStringList{"--primary", "IMAGE", "--jobs", "0", "--output", "OUT"}
                             << 2 << "bad value '0' for --jobs";
    QTest::newRow("sequence into one file")
        << QStringList{"--primary", "SEQUENCE", "--frames", "1", "--output", "OUT"} << 2
        << "--output must hold a frame number field";
    // This is status 2 and not 3: with no --frames, the frames come from the files found on disk,
    // and an empty result leaves nothing to run.
    QTest::newRow("sequence with no frames on disk")
        << QStringList{"--primary", "SEQUENCE", "--output", "OUT.####.png"} << 2 << "no frames of";
    // One field is needed to tell where the frame number goes, so two are refused even though the
    // input is a single image.
    QTest::newRow("two frame fields")
        << QStringList{"--primary", "IMAGE", "--output", "OUT.##.v##.png"} << 2
        << "more than one frame number field";
    QTest::newRow("missing primary")
        << QStringList{"--primary", "MISSING", "--output", "OUT"} << 3 << "cannot read";
    QTest::newRow("secondary not an image")
        << QStringList{"--primary", "IMAGE", "--secondary", "TEXT", "--output", "OUT"} << 3
        << "cannot read";
    QTest::newRow("primary fifo") << QStringList{"--primary", "FIFO", "--output", "OUT"} << 3
                                  << "not a regular file";
    QTest::newRow("secondary fifo")
        << QStringList{"--primary", "IMAGE", "--secondary", "FIFO", "--output", "OUT"} << 3
        << "not a regular file";
    QTest::newRow("primary folder")
        << QStringList{"--primary", "FOLDER", "--output", "OUT"} << 3 << "is a directory";
    // The size is taken from what the file claims, and the refusal comes before any memory for 3.6
    // billion pixels is asked for.
    QTest::newRow("jpeg claiming 60000 x 60000")
        << QStringList{"--primary", "HUGE_JPG", "--output", "OUT"} << 3
        << "the image is 60000 x 60000 pixels, more than the limit of 16384 x 16384";
    // Shows that the limit holds for each side and not for the area: 13 * 16777215 is about 218
    // million pixels, fewer than the 268 million of 16384 x 16384, yet the height alone is too
    // large.
    QTest::newRow("bmp claiming 13 x 16.7 M")
        << QStringList{"--primary", "IMAGE", "--secondary", "HUGE_BMP", "--output", "OUT"} << 3
        << "the image is 13 x 16777215 pixels, more than the limit of 16384 x 16384";
    QTest::newRow("lowered size limit")
        << QStringList{"--primary", "IMAGE", "--max-pixels", "1", "--output", "OUT"} << 3
        << "the image is 2 x 2 pixels, more than the limit of 1 x 1";
    // Zero is a bad value and does not mean "unlimited"; the size limit can be raised but not
    // switched off this way.
    QTest::newRow("no size limit")
        << QStringList{"--primary", "IMAGE", "--max-pixels", "0", "--output", "OUT"} << 2
        << "bad value '0' for --max-pixels";
    // The decoder's own chatter stays out: one clear line.
    QTest::newRow("damaged jpeg") << QStringList{"--primary", "DAMAGED", "--output", "OUT"} << 3
                                  << "the image data is damaged or incomplete";
}

void TestKvedit::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Each row gets the full set of fixtures, used or not, so that one fixed listing at the end
    // fits them all.
    const QString image = save("in.png", filled(2, 2, 0xFF336699));
    QFile text(path("notes.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an image\n");
    // Closed here because the text may still sit in the write buffer, and kvedit would then find
    // an empty file.
    text.close();
    // Opening a FIFO for reading waits until somebody writes to it, and nobody does here. If
    // kvedit opened it before checking the kind of file, the run would hang instead of failing.
    QVERIFY(makeNode(path("pipe.png"), S_IFIFO | 0600));
    QVERIFY(QDir(m_dir->path()).mkdir("folder.png"));
    saveBytes("huge.jpg", claimed::jpeg(60000, 60000));
    saveBytes("huge.bmp", claimed::bmp(13, 16777215));
    saveBytes("damaged.jpg", damagedJpeg());
    const QString out = path("out.png");
    // The paths for MISSING and SEQUENCE are named but not created; their rows depend on finding
    // nothing there.
    const QMap<QString, QString> files{{"IMAGE", image},
                                       {"TEXT", text.fileName()},
                                       {"MISSING", path("missing.png")},
                                       {"FIFO", path("pipe.png")},
                                       {"FOLDER", path("folder.png")},
                                       {"HUGE_JPG", path("huge.jpg")},
                                       {"HUGE_BMP", path("huge.bmp")},
                                       {"DAMAGED", path("damaged.jpg")},
                                       {"SEQUENCE", path("missing.####.png")}};
    // Whole words are looked up first; after that OUT is replaced as a prefix. "OUT.####.png"
    // therefore becomes the path of "out.png.####.png" and keeps its frame field.
    for (QString& a : args) {
        if (files.contains(a))
            a = files.value(a);
        else if (a.startsWith(QLatin1String("OUT")))
            a = out + a.mid(3);
    }
    const Run run = runKvedit(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(QLatin1String("kvedit: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Exactly one line break means one message and no lines added by an image decoder or a second
    // report of the same error.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
    // Just the fixtures are left, so a refused run has written neither an output nor a visible
    // temporary file.
    QCOMPARE(entries(),
             QStringList({"damaged.jpg", "folder.png", "huge.bmp", "huge.jpg", "in.png",
                          "notes.png", "pipe.png"}));
}

void TestKvedit::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<QString>("output"); // relative to the test folder
    QTest::newRow("missing folder") << "no/such/folder/out.png";
    QTest::newRow("folder in the way") << "taken.png";
    // Here a part of the path that should be a folder is the input image itself, so the run must
    // fail without harming it.
    QTest::newRow("file in the way of a folder") << "in.png/out.png";
}

void TestKvedit::failedWriteLeavesNoFile()
{
    QFETCH(QString, output);
    const QString image = save("in.png", filled(3, 3, 0xFF112233));
    QVERIFY(QDir(m_dir->path()).mkdir("taken.png"));
    const Run run = runKvedit({"--primary", image, "--contrast", "2", "--output", path(output)});
    QCOMPARE(run.status, 4);
    QVERIFY2(run.err.startsWith(QLatin1String("kvedit: cannot write")), qPrintable(run.err));
    // Nothing new beside the input: no output, no temporary file.
    QCOMPARE(entries(), QStringList({"in.png", "taken.png"}));
    // The listing above does not look inside folders, so a file left within "taken.png" needs this
    // check of its own.
    QVERIFY(QDir(path("taken.png")).isEmpty());
    // The input lies on the output path in one of the rows, so its pixel is read again to show
    // that it survived.
    QCOMPARE(QImage(image).pixel(0, 0), 0xFF112233u);
}

void TestKvedit::fullDiskKeepsTheOldOutput_data()
{
    QTest::addColumn<int>("side");
    // The two sizes make the disk run full at different moments: a small output may wait in a
    // buffer until the final flush, while a large one already fails during the writing.
    QTest::newRow("output within one buffered block") << 40;
    QTest::newRow("output of many blocks") << 300;
}

void TestKvedit::fullDiskKeepsTheOldOutput()
{
    QFETCH(int, side);
    // Two MiB hold the old output and the filler with room to spare: 300 x 300 pixels of three
    // bytes come to about 270000. Mounting may not be allowed, and the test is then skipped rather
    // than failed.
    KvSmallTmpfs disk(2 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    // Noise hardly compresses, so the size of the file follows from the side and the output really
    // needs its blocks.
    const QString input = save("in.png", noiseImage(side, side));
    // The output's size, from a run where there is room.
    const QString roomy = path("roomy.png");
    QCOMPARE(runKvedit({"--primary", input, "--output", roomy}).status, 0);
    const qint64 size = QFileInfo(roomy).size();

    const QString out = disk.filePath("out.png");
    save("old.png", filled(2, 2, 0xFF445566));
    // The old output must be in place before the disk is filled, as its own blocks are not part of
    // the space left over.
    QVERIFY(QFile::copy(path("old.png"), out));
    const QByteArray old = fileBytes(out);
    const qint64 block = KvSmallTmpfs::blockSize();
    // Leaves one block less than the output needs. With blocks of 4096 bytes, an output of 10000
    // bytes takes (10000 + 4095) / 4096 = 3 blocks, so 2 blocks or 8192 bytes stay free. For an
    // output of a single block nothing is left.
    QVERIFY(disk.fillToLeave(((size + block - 1) / block - 1) * block));

    const Run run = runKvedit({"--primary", input, "--output", out});
    QCOMPARE(run.status, 4);
    QCOMPARE(run.err,
             QStringLiteral("kvedit: cannot write '%1': No space left on device\n").arg(out));
    // The old file must be the same byte for byte, so it may be neither cut to nothing nor partly
    // written over before the new data is complete.
    QCOMPARE(fileBytes(out), old);
    // Hidden entries are listed too, so that a temporary file with a leading dot would be noticed.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"filler-0", "out.png"}));
}

void TestKvedit::outputThatIsNotAFile_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("fifo") << int(S_IFIFO);
    QTest::newRow("device node") << int(S_IFCHR);
}

void TestKvedit::outputThatIsNotAFile()
{
    QFETCH(int, type);
    const QString input = save("in.png", filled(2, 2, 0xFF336699));
    const QString out = path("node.png");
    // A private node of the null device, so nothing outside the test is touched.
    if (!makeNode(out, mode_t(type) | 0600, type == S_IFCHR ? makedev(1, 3) : 0))
        QSKIP("cannot make a device node here");

    const Run run = runKvedit({"--primary", input, "--output", out});
    // For the FIFO this also shows that kvedit does not wait: opening one for writing blocks while
    // there is no reader.
    QCOMPARE(run.status, 4);
    QCOMPARE(run.err, QStringLiteral("kvedit: cannot write '%1': not a regular file\n").arg(out));
    struct stat info;
    // lstat is used so that a link put in place of the node would be seen as a link. The type must
    // be the one made above, which rules out a regular file renamed over it.
    QVERIFY(::lstat(QFile::encodeName(out).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & S_IFMT), type);
    QCOMPARE(entries(), QStringList({"in.png", "node.png"}));
}

void TestKvedit::outOfMemoryIsAnError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // With the size limit raised, the decoder runs and cannot get its memory.
    QTest::newRow("image too large to allocate") << "huge.jpg" << claimed::jpeg(60000, 60000);
}

void TestKvedit::outOfMemoryIsAnError()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves a huge range of addresses at start, far beyond the limit set below,
    // so the tool would die before reading its input.
    QSKIP("the address sanitizer cannot run under a memory limit");
#endif
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString huge = saveBytes(name, bytes);
    // ulimit -v counts in KiB, so the limit is about 1.5 GB, while 60000 x 60000 pixels of four
    // bytes need 14.4 GB. The limit is set in the shell and exec turns that shell into kvedit, so
    // the test's own process stays free of it. The raised --max-pixels keeps the size check from
    // answering first.
    const Run run = runKveditInShell(
        QStringLiteral("ulimit -v 1500000 && exec \"$0\" \"$@\""),
        {"--max-pixels", "100000", "--primary", huge, "--output", path("out.png")});
    QCOMPARE(run.status, 3);
    QCOMPARE(run.err, QStringLiteral("kvedit: not enough memory to read '%1'\n").arg(huge));
    QCOMPARE(entries(), QStringList{name});
}

void TestKvedit::fileNameThatIsNotUtf8()
{
    if (QByteArray(::nl_langinfo(CODESET)) != "UTF-8")
        QSKIP("the locale is not UTF-8");
    // Latin-1 names: bytes E9 and FF are no UTF-8.
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // The image is saved under a plain name and then renamed through the C call, which puts the
    // raw bytes on disk with no conversion of the name in between.
    QVERIFY(filled(2, 1, 0xFF808080).save(QFile::decodeName(folder + "/in.png")));
    QVERIFY(::rename((folder + "/in.png").constData(), (folder + "/caf\xE9.png").constData()) == 0);
    // printf builds the names from octal: 351 is E9 and 377 is FF. That way the raw bytes reach
    // kvedit without passing through a QString argument, and the cd lets both names be relative.
    const Run run = runKveditInShell(
        QStringLiteral("cd \"$1\" && exec \"$0\" --primary \"$(printf 'caf\\351.png')\" "
                       "--output \"$(printf 'r\\377.png')\""),
        {m_dir->path()});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(QImage(QFile::decodeName(folder + "/r\xFF.png")).isNull(), false);
}

void TestKvedit::lookGivesItsOptionsResult()
{
    saveFrames(1);
    const QString primary = path("in.0001.png");
    const QString secondary = save("second.png",
                                   wordsImage(2, std::vector<QRgb>{0xFF102030, 0xFFF0E0D0}));
    const QStringList primaryOptions{"--color",     "hsv:1.2,0.8,1", "--filter",
                                     "soften:0.35", "--levels",      "green:0.05,0.4,0.9"};
    const QStringList secondaryOptions{"--brightness", "1.3", "--rotate", "180"};
    const QStringList blendOptions{"--blend",   "vertical", "--start",  "0.1",
                                   "--align-v", "fit",      "--active", "secondary"};
    // The command line is put together from separate parts so that the run with the look can leave
    // out the options and still name the same two files.
    const QStringList explicitRun = QStringList{"--primary", primary} + primaryOptions
        + QStringList{"--secondary", secondary} + secondaryOptions + blendOptions;
    Run run = runKvedit(
        explicitRun + QStringList{"--save-look", path("grade.look"), "--output", path("a.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    // The look alone gives what its options gave.
    run = runKvedit({"--look", path("grade.look"), "--primary", primary, "--secondary", secondary,
                     "--output", path("b.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Whole files are compared, not just pixels, so a difference in format or alpha would show as
    // well.
    QCOMPARE(contents("b.png"), contents("a.png"));

    // Options after the look change that layer's setting alone, and a filter
    // named again starts from its own strength.
    QCOMPARE(
        runKvedit(QStringList{"--primary", primary, "--color", "hsv:1.2,0.8,1", "--filter",
                              "soften", "--levels", "green:0.05,0.4,0.9", "--secondary", secondary,
                              "--brightness", "1.3", "--rotate", "180", "--gamma", "0.7"}
                  + blendOptions + QStringList{"--output", path("c.png")})
            .status,
        0);
    // The filter is named with no strength, so it must take its default as in c.png and not the
    // 0.35 stored in the look. The gamma falls on the Secondary, whose brightness and rotation
    // still come from the look.
    run = runKvedit({"--look", path("grade.look"), "--primary", primary, "--filter", "soften",
                     "--secondary", secondary, "--gamma", "0.7", "--output", path("d.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(contents("d.png"), contents("c.png"));
    // Without this check the test would also pass if the later options were ignored in both runs.
    QVERIFY(contents("d.png") != contents("a.png"));
}

void TestKvedit::saveLookAloneProcessesNothing()
{
    // The Primary does not exist, so status 0 shows that it is not opened. The blend has no
    // Secondary, which is refused when there is an output to write but is accepted when only the
    // settings are saved.
    const Run run = runKvedit({"--primary", path("nowhere.png"), "--gamma", "1.5", "--blend", "add",
                               "--save-look", path("only.look")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    QCOMPARE(entries(), QStringList{"only.look"});
    const QByteArray look = contents("only.look");
    QVERIFY2(look.contains(R"("gamma": 1.5)") && look.contains(R"("type": "add")"),
             look.constData());
    // A look holds settings and no file names, so it can be used on other images.
    QVERIFY(!look.contains("nowhere"));
    // A layer that was given no options leaves no entry behind.
    QVERIFY(!look.contains("secondary"));
}

void TestKvedit::lookRefusals_data()
{
    QTest::addColumn<QByteArray>("look");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"render-editor-look\",")
                              << "not valid JSON";
    QTest::newRow("unknown key") << QByteArray(
        R"({"format": "render-editor-look", "version": 1, "vignette": 0.2})")
                                 << "unknown key 'vignette'";
    // The message gives the full path of the key, here 'primary.levels.max', because the same key
    // may stand under the other layer.
    QTest::newRow("out of range") << QByteArray(R"({"format": "render-editor-look", "version": 1,
                         "primary": {"levels": {"max": 1.5}}})")
                                  << "'primary.levels.max' must be a number from 0 to 1";
    QTest::newRow("wrong version")
        << QByteArray(R"({"format": "render-editor-look", "version": 7})")
        << "version 7 is not known here";
    // Empty bytes are the sign for lookRefusals() to write no file at all.
    QTest::newRow("missing file") << QByteArray() << "cannot read";
}

void TestKvedit::lookRefusals()
{
    QFETCH(QByteArray, look);
    QFETCH(QString, message);
    const QString image = save("in.png", filled(2, 2, 0xFF336699));
    if (!look.isEmpty())
        saveBytes("bad.look", look);
    const Run run = runKvedit(
        {"--look", path("bad.look"), "--primary", image, "--output", path("out.png")});
    // A look counts as part of the command line, so even one that cannot be read gives status 2,
    // where an unreadable image gives 3.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith(QStringLiteral("kvedit: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(path("bad.look")) && run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(path("out.png")));
}

void TestKvedit::sequenceEqualsSingleRuns_data()
{
    QTest::addColumn<QStringList>("options"); // between the Primary and --output
    QTest::newRow("every stage, frames found on disk")
        << QStringList{"--color",      "hsv:1.3,0.7,1", "--gamma",         "1.4",      "--filter",
                       "sharpen:high", "--levels",      "red:0.1,0.6,0.9", "--rotate", "90"};
    // "--frames" stands among the options here; sequenceEqualsSingleRuns() takes it out again for
    // the single runs.
    QTest::newRow("still secondary blended over the sequence")
        << QStringList{"--filter", "blur",       "--secondary", "STILL", "--flip",   "vertical",
                       "--blend",  "horizontal", "--align-h",   "fit",   "--frames", "1-6"};
}

void TestKvedit::sequenceEqualsSingleRuns()
{
    QFETCH(QStringList, options);
    saveFrames(6);
    const QString still = save("still.png",
                               wordsImage(2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
    // The anchors make the pattern match a whole argument, so an option that merely contains the
    // word would stay as it is.
    options.replaceInStrings(QRegularExpression("^STILL$"), still);
    // The input field is written with # and the output field in printf style, and both stand for
    // four digits. With three jobs the frames overlap in time, so anything shared between them
    // could show up in the comparison below.
    const Run run = runKvedit(QStringList{"--primary", path("in.####.png")} + options
                              + QStringList{"--jobs", "3", "--output", path("out.%04d.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The summary comes last, after the lines of the frames. Those may finish in any order, so
    // below each of them is searched for anywhere in the text.
    QVERIFY2(run.err.endsWith("kvedit: 6 frames: 6 written, 0 skipped, 0 failed\n"),
             qPrintable(run.err));
    for (int f = 1; f <= 6; ++f) {
        const QString frame = QStringLiteral("%1").arg(f, 4, 10, QLatin1Char('0'));
        QVERIFY(run.err.contains(
            QStringLiteral("frame %1: wrote '%2'").arg(f).arg(path("out." + frame + ".png"))));
        QStringList single = QStringList{"--primary", path("in." + frame + ".png")} + options;
        const int framesAt = single.indexOf("--frames");
        // Takes out the option and its value, two entries. A single run names one file with no
        // frame field, and kvedit refuses --frames for that.
        if (framesAt >= 0)
            single.erase(single.begin() + framesAt, single.begin() + framesAt + 2);
        QCOMPARE(runKvedit(single + QStringList{"--output", path("single.png")}).status, 0);
        // contents() gives empty bytes for a missing file, so without this two missing outputs
        // would pass the comparison that follows.
        QVERIFY(!contents("single.png").isEmpty());
        QVERIFY2(contents("out." + frame + ".png") == contents("single.png"), qPrintable(frame));
    }
}

void TestKvedit::missingFrameFailsThatFrameAlone()
{
    saveFrames(6);
    QVERIFY(QFile::remove(path("in.0004.png")));
    const Run run = runKvedit({"--primary", path("in.####.png"), "--frames", "1-6", "--contrast",
                               "2", "--jobs", "3", "--output", path("out.####.png")});
    // One failed frame is enough for the status of an unreadable input, even though the other five
    // were written.
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(
                 QStringLiteral("frame 4: failed: cannot read '%1'").arg(path("in.0004.png"))),
             qPrintable(run.err));
    QVERIFY2(run.err.endsWith("kvedit: 6 frames: 5 written, 0 skipped, 1 failed (frame 4)\n"),
             qPrintable(run.err));
    // Six lines for the frames and one for the summary; more would mean that the failure was
    // reported twice.
    QCOMPARE(run.err.count('\n'), 7);
    QStringList expected;
    for (const char* f : {"0001", "0002", "0003", "0005", "0006"})
        expected << QStringLiteral("in.%1.png").arg(f) << QStringLiteral("out.%1.png").arg(f);
    // The names were added in pairs of input and output, while entries() sorts by name, so the
    // list must be sorted before the two are compared.
    expected.sort();
    QCOMPARE(entries(), expected);
}

void TestKvedit::skipExistingLeavesOutputsUntouched()
{
    saveFrames(3);
    const QStringList args{"--primary", path("in.####.png"),  "--filter",       "emboss",
                           "--output",  path("out.####.png"), "--skip-existing"};
    QCOMPARE(runKvedit(args).status, 0);
    const QByteArray second = contents("out.0002.png");
    // An output of an earlier run, with a time that no new write would give.
    QFile kept(path("out.0002.png"));
    // ReadWrite leaves the contents alone, where WriteOnly would empty the file. It has to be open
    // for its time to be set.
    QVERIFY(kept.open(QIODevice::ReadWrite));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    QVERIFY(kept.setFileTime(old, QFileDevice::FileModificationTime));
    kept.close();
    // With this output gone, the second run has one frame to write and two to skip, which the
    // summary must report.
    QVERIFY(QFile::remove(path("out.0003.png")));

    const Run run = runKvedit(args);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.err.contains(
        QStringLiteral("frame 2: skipped, '%1' exists").arg(path("out.0002.png"))));
    QVERIFY(run.err.endsWith("kvedit: 3 frames: 1 written, 2 skipped, 0 failed\n"));
    // Compared in whole seconds, because a file system may store times more coarsely than
    // QDateTime does.
    QCOMPARE(QFileInfo(path("out.0002.png")).lastModified().toUTC().toSecsSinceEpoch(),
             old.toSecsSinceEpoch());
    // The same bytes alone would prove little, since a new run would give them again; together
    // with the old time they show that the file was not written.
    QCOMPARE(contents("out.0002.png"), second);
    QVERIFY(QFileInfo::exists(path("out.0003.png")));
}

// The guiless form starts a QCoreApplication only, so the tests need no display; loading and
// saving a QImage works without one.
QTEST_GUILESS_MAIN(TestKvedit)
#include "tst_kvedit.moc"
