// kvedit run as a process: settings round trips compared word for word,
// the exit statuses and what a failed run leaves behind.
#include "editor/composition.h"
#include "editor/editlayer.h"
#include "editor/editorstate.h"
#include "imaging/filters/imagefilterconvolvebase.h"
#include "imaging/filters/standardfilters.h"

#include "tests/common/imagewords.h"

#include <QtTest>

#include <vector>

// Lets QVariant carry the vector, which the test table's column and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<QRgb>)

namespace {

// KV_BIN_DIR, read at run time, wins over the path compiled in. With KV_BIN_DIR=/opt/bin the
// result is /opt/bin/kvedit; an empty variable counts as unset.
QString kveditPath()
{
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? QStringLiteral(KVEDIT_PATH) : dir + QStringLiteral("/kvedit");
}

struct Run
{
    // Stays -1 when the process fails to start, crashes or times out. None of the tests expects
    // that status, so such a run fails its comparison.
    int status = -1;
    QString out;
    QString err;
};

Run runKvedit(const QStringList& args)
{
    QProcess process;
    process.start(kveditPath(), args);
    Run run;
    // Waits at most 60 seconds and needs no event loop. The output is read only after the process
    // has ended, so it is complete.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Fills the image row by row from a flat list, with the height following from the count: two words
// at width 2 give a 2 by 1 image. The width must not be zero, and words beyond the last full row
// are dropped.
QImage rowsImage(int w, const std::vector<QRgb>& words)
{
    const int h = int(words.size()) / w;
    // This format stores colour and alpha independently, so a word such as 0x40C8C8C8 survives
    // unchanged. A premultiplied format would round the colour.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, words[size_t(y * w + x)]);
    return image;
}

// pixel() words, so an image without alpha reads opaque.
std::vector<QRgb> pixelWords(const QImage& image)
{
    // Walks the rows in the same order as rowsImage, so the lists of both can be compared
    // directly. The image's shape is lost, so compare sizes separately where they matter.
    std::vector<QRgb> words;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            words.push_back(image.pixel(x, y));
    return words;
}

} // namespace

class TestKvedit : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and before each data row, so every run starts
    // with an empty folder of its own.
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

private:
    // Only joins the name to the folder; nothing is created.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString save(const QString& name, const QImage& image)
    {
        const QString file = path(name);
        // A fixture that cannot be written says nothing about kvedit, so the whole run is aborted
        // instead of reporting a misleading failure later.
        if (!image.save(file))
            qFatal("cannot write the fixture %s", qPrintable(file));
        return file;
    }
    QStringList entries() const
    {
        // Lists files and folders alike, sorted by name, so tests can compare the result with a
        // fixed list.
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // Owns the folder: replacing or destroying the pointer removes the folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestKvedit::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // An invalid folder fails the test here, before any fixture is saved into it.
    QVERIFY(m_dir->isValid());
}

void TestKvedit::roundTrips_data()
{
    QTest::addColumn<QStringList>("args"); // PRIMARY, SECONDARY, DOT and OUT are replaced
    // Holds the result's pixels row by row, as pixelWords returns them.
    QTest::addColumn<std::vector<QRgb>>("expected");

    // Primary: black and a grey of 200 (its brightest Value); Secondary: black
    // and a violet whose red is 200 and whose Value is 255.
    QTest::newRow("no option: shown as loaded")
        << QStringList{"--primary", "PRIMARY", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC8C8C8};
    // Flipping by "none" moves no pixel, yet the grey drops from 200 (C8) to 168 (A8), because
    // giving any adjustment sends the image through the chain. The row above gives none and keeps
    // C8.
    QTest::newRow("any option runs levels at defaults")
        << QStringList{"--primary", "PRIMARY", "--flip", "none", "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // On a 2 by 1 image the flip swaps the two pixels and the half turn swaps them back, so only
    // the levels' effect on the grey remains.
    QTest::newRow("flip and rotate")
        << QStringList{"--primary", "PRIMARY", "--flip",   "horizontal",
                       "--rotate",  "180",     "--output", "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFA8A8A8};
    // The active layer decides what is written when nothing is blended. No adjustment is given, so
    // the violet keeps its red of C8.
    QTest::newRow("active secondary, shown as loaded")
        << QStringList{"--primary", "PRIMARY",   "--secondary", "SECONDARY",
                       "--active",  "secondary", "--output",    "OUT"}
        << std::vector<QRgb>{0xFF000000, 0xFFC800FF};
    // The red histogram tops out at 200 where the Value one reaches 255.
    QTest::newRow("levels type recomputes the histogram")
        << QStringList{"--primary",   "PRIMARY",  "--secondary", "SECONDARY", "--levels",
                       "red:0,0.5,1", "--active", "secondary",   "--output",  "OUT.png"}
        << std::vector<QRgb>{0xFF000000, 0xFFA800FF};
    // The expected white equals the violet's brightest channel, 255; an average of its channels
    // would give about 152.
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
    // Brightness 0 turns the Secondary black. Had the blend used the image as loaded, the second
    // pixel would come out violet.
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
    const QString primary = save("primary.png", rowsImage(2, {0xFF000000, 0xFFC8C8C8}));
    const QString secondary = save("secondary.png", rowsImage(2, {0xFF000000, 0xFFC800FF}));
    // A single white pixel, smaller than the Primary, so that alignment makes a visible
    // difference.
    const QString dot = save("dot.png", filled(1, 1, 0xFFFFFFFF));
    const QString out = path("out.png");
    // The table is built without knowing the folder, so the placeholders become real paths here.
    // Every name starting with OUT, such as OUT.png, leads to the same out.png.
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
    // The message kvedit printed is shown when the status is wrong, which tells more than the
    // number.
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // A successful run must also be quiet on the error stream.
    QVERIFY(run.err.isEmpty());
    const QImage result(out);
    // Comparing the words as hex text makes a mismatch readable in the test log.
    QCOMPARE(hexWords(pixelWords(result)), hexWords(expected));
    // pixelWords reports opaque pixels for an image without alpha, so the words alone would not
    // reveal an unneeded alpha channel.
    QVERIFY(!result.hasAlphaChannel());
}

void TestKvedit::keepAlphaWritesTheSourceAlpha()
{
    // One pixel about half transparent, one opaque and one about a quarter opaque, so an alpha
    // that is lost or moved to another pixel shows.
    const QImage image = rowsImage(3, {0x80000000, 0xFFFFFFFF, 0x40C8C8C8});
    const QString primary = save("alpha.png", image);
    const QString out = path("out.png");

    QCOMPARE(runKvedit({"--primary", primary, "--output", out}).status, 0);
    // Without the option the alpha is replaced by FF while the colours stay as they were; they are
    // not blended with a background.
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords({0xFF000000, 0xFFFFFFFF, 0xFFC8C8C8}));

    QCOMPARE(runKvedit({"--primary", primary, "--keep-alpha", "--output", out}).status, 0);
    // With the option the file matches the source word for word, colour under partial alpha
    // included.
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords(pixelWords(image)));

    // Through the whole chain the alpha still comes from the source.
    QCOMPARE(
        runKvedit({"--primary", primary, "--filter", "invert", "--keep-alpha", "--output", out})
            .status,
        0);
    // Each channel becomes 255 minus itself: C8 (200) gives 37 (55), while the alphas 80, FF and
    // 40 stay. The grey is not cut to A8 first as in roundTrips, because the white pixel takes the
    // histogram up to 255.
    QCOMPARE(hexWords(pixelWords(QImage(out))), hexWords({0x80FFFFFF, 0xFF000000, 0x40373737}));
}

void TestKvedit::sameResultAsTheEditorCode()
{
    // A gradient through every stage, the Secondary fitted and blended.
    QImage primaryImage(7, 5, QImage::Format_ARGB32);
    // The images differ in size and neither is square, so mistakes in rotating, fitting or
    // aligning change the result. The formulas below keep every channel within 0 to 255.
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
    // Layer options apply to the layer named last: everything up to --rotate adjusts the Primary,
    // and the sharpen filter after --secondary adjusts the Secondary. The blend options concern
    // the two together.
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
    // Each layer gets its own filter objects, because a filter carries its own strength setting.
    createStandardFilters(filters[0], nullptr, nullptr);
    createStandardFilters(filters[1], nullptr, nullptr);
    // Declared after the filter lists and so destroyed before them; its layers are given plain
    // pointers to filters the lists own.
    KvEditorState state;
    KvEditLayer& p = *state.primaryLayer;
    // Reads the saved file back, so both sides start from the same decoded pixels as kvedit does.
    p.setImage(QImage(primary));
    // Type 1 stands for the hsv of the command line, whose three numbers follow in the same order.
    p.setColorType(1);
    p.setColorValues(1.5f, 0.8f, 1.2f);
    // The contrast of 1.4 comes first and the gamma of 0.6 last. The 1.0 between them is the
    // brightness, which the command line leaves at its default.
    p.setBrightValues(1.4f, 1.0f, 0.6f);
    // Preset 1 matches "medium". The list holds filters by a general type, so the cast is needed
    // to reach the strength setters.
    static_cast<KvImageFilterConvolveBase*>(filters[0][KvFilterBlur].get())->setStrengthPreset(1);
    p.setFilter(filters[0][KvFilterBlur].get(), KvFilterBlur);
    p.setLevelType(7);
    // The histogram depends on the levels type, so it is recomputed after the type is set and
    // before the adjustments run.
    p.computeHistograms();
    p.setLevelMin(0.1f);
    p.setLevelMidpoint(0.4f);
    p.setLevelMax(0.9f);
    // Steps count quarter turns, so 1 matches the 90 given to --rotate.
    p.setRotStep(1);
    // Runs the chain on the settings stored so far, so it comes after the last setter for this
    // layer.
    p.applyAdjustments();
    KvEditLayer& s = *state.secondaryLayer;
    s.setImage(QImage(secondary));
    auto* sharpen = static_cast<KvImageFilterConvolveBase*>(filters[1][KvFilterSharpen].get());
    // Preset 3 selects the custom strength, and the next call supplies its 0.3. A number after the
    // filter name on the command line means the same.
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
    // Combines the adjusted images of both layers, so both applyAdjustments calls must come before
    // it.
    const KvComposedResult expected = composeLayers(state);

    const QImage result(out);
    // The quarter turn makes 7 by 5 into 5 by 7. The size needs its own check because both shapes
    // give 35 words.
    QCOMPARE(result.size(), QSize(5, 7));
    QCOMPARE(hexWords(pixelWords(result)), hexWords(pixelWords(expected.image)));
}

void TestKvedit::helpPrintsUsage()
{
    const Run run = runKvedit({"--help"});
    // Help that was asked for is a success and goes to standard output, while the messages in
    // errors go to the error stream.
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith(QLatin1String("Usage: kvedit --primary FILE")));
    QVERIFY(run.out.contains(QLatin1String("--keep-alpha")));
}

void TestKvedit::errors_data()
{
    QTest::addColumn<QStringList>("args"); // IMAGE, TEXT, MISSING and OUT are replaced
    // Status 2 means the command line itself is wrong, and 3 that an input file could not be read.
    QTest::addColumn<int>("status");
    // Only a part of the message, searched for within the line kvedit prints.
    QTest::addColumn<QString>("message");

    // The output is missing as well, but the primary is what gets reported.
    QTest::newRow("no arguments") << QStringList{} << 2 << "--primary FILE is required";
    QTest::newRow("no output") << QStringList{"--primary", "IMAGE"} << 2
                               << "--output FILE is required";
    QTest::newRow("unknown option")
        << QStringList{"--primary", "IMAGE", "--sepia", "--output", "OUT"} << 2
        << "unknown option '--sepia'";
    QTest::newRow("option before a layer")
        << QStringList{"--gamma", "2", "--primary", "IMAGE", "--output", "OUT"} << 2
        << "--gamma must follow";
    QTest::newRow("value out of range")
        << QStringList{"--primary", "IMAGE", "--contrast", "3.5", "--output", "OUT"} << 2
        << "bad value '3.5' for --contrast";
    // Qt's number conversion accepts "nan", and NaN slips past plain range comparisons, so it has
    // to be refused explicitly.
    QTest::newRow("not a number") << QStringList{"--primary", "IMAGE",    "--gamma",
                                                 "nan",       "--output", "OUT"}
                                  << 2 << "bad value 'nan' for --gamma";
    // A colour needs three numbers and only two are given.
    QTest::newRow("bad colour") << QStringList{"--primary", "IMAGE",    "--color",
                                               "rgb:1,1",   "--output", "OUT"}
                                << 2 << "bad value 'rgb:1,1' for --color";
    // Blur and gray take a strength after the colon; invert does not, so the whole value is
    // refused.
    QTest::newRow("strength on invert")
        << QStringList{"--primary", "IMAGE", "--filter", "invert:low", "--output", "OUT"} << 2
        << "bad value 'invert:low' for --filter";
    QTest::newRow("bad levels type")
        << QStringList{"--primary", "IMAGE", "--levels", "cyan:0,0.5,1", "--output", "OUT"} << 2
        << "bad value 'cyan:0,0.5,1' for --levels";
    QTest::newRow("bad rotation") << QStringList{"--primary", "IMAGE",    "--rotate",
                                                 "45",        "--output", "OUT"}
                                  << 2 << "bad value '45' for --rotate";
    // A "none" still counts as giving the option, so the second --flip is a repeat even though the
    // first changed nothing.
    QTest::newRow("option twice") << QStringList{"--primary", "IMAGE",    "--flip",   "none",
                                                 "--flip",    "vertical", "--output", "OUT"}
                                  << 2 << "--flip given twice for the primary layer";
    // The option is known but stands last, so nothing is left to be its value.
    QTest::newRow("missing value")
        << QStringList{"--primary", "IMAGE", "--output"} << 2 << "--output needs a value";
    QTest::newRow("blend without secondary")
        << QStringList{"--primary", "IMAGE", "--blend", "add", "--output", "OUT"} << 2
        << "a blend needs --secondary FILE";
    QTest::newRow("start above end")
        << QStringList{"--primary", "IMAGE", "--secondary", "IMAGE",    "--start",
                       "0.8",       "--end", "0.3",         "--output", "OUT"}
        << 2 << "--start must not be above --end";
    // The test turns this into out.png.nope; the last suffix decides the format, and the .png
    // before it does not help.
    QTest::newRow("unknown output format")
        << QStringList{"--primary", "IMAGE", "--output", "OUT.nope"} << 2
        << "cannot tell an image format";
    QTest::newRow("missing primary")
        << QStringList{"--primary", "MISSING", "--output", "OUT"} << 3 << "cannot read";
    // The text file is named notes.png, so it is the contents and not the name that make reading
    // fail.
    QTest::newRow("secondary not an image")
        << QStringList{"--primary", "IMAGE", "--secondary", "TEXT", "--output", "OUT"} << 3
        << "cannot read";
}

void TestKvedit::errors()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // Both fixtures are created for every row, used or not, so the folder listing at the end is
    // the same for all of them.
    const QString image = save("in.png", filled(2, 2, 0xFF336699));
    QFile text(path("notes.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not an image\n");
    // Closing flushes the text to disk before kvedit opens the file.
    text.close();
    const QString out = path("out.png");
    // The part after OUT is kept by mid(3), unlike in roundTrips, so that OUT.nope keeps its
    // unknown suffix.
    for (QString& a : args) {
        if (a == QLatin1String("IMAGE"))
            a = image;
        else if (a == QLatin1String("TEXT"))
            a = text.fileName();
        else if (a == QLatin1String("MISSING"))
            a = path("missing.png");
        else if (a.startsWith(QLatin1String("OUT")))
            a = out + a.mid(3);
    }
    const Run run = runKvedit(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(QLatin1String("kvedit: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Exactly one line break means one line of message, with no usage text or second error after
    // it.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.out.isEmpty());
    // Only the two fixtures may remain: a refused run must not leave an output file, not even an
    // empty one.
    QCOMPARE(entries(), QStringList({"in.png", "notes.png"}));
}

void TestKvedit::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<QString>("output"); // relative to the test folder
    // The folders do not exist, and kvedit must fail without creating them.
    QTest::newRow("missing folder") << "no/such/folder/out.png";
    // The test makes a folder of this name, so no file can take its place.
    QTest::newRow("folder in the way") << "taken.png";
    // A plain file cannot serve as a folder, and here that file is also the input, which has to
    // survive.
    QTest::newRow("file in the way of a folder") << "in.png/out.png";
}

void TestKvedit::failedWriteLeavesNoFile()
{
    QFETCH(QString, output);
    const QString image = save("in.png", filled(3, 3, 0xFF112233));
    QVERIFY(QDir(m_dir->path()).mkdir("taken.png"));
    // The contrast would change the pixels, so an input overwritten by mistake would show in the
    // last check.
    const Run run = runKvedit({"--primary", image, "--contrast", "2", "--output", path(output)});
    // Status 4 tells a failed write apart from a wrong command line (2) and an unreadable input
    // (3).
    QCOMPARE(run.status, 4);
    QVERIFY2(run.err.startsWith(QLatin1String("kvedit: cannot write")), qPrintable(run.err));
    // Nothing new beside the input: no output, no temporary file.
    QCOMPARE(entries(), QStringList({"in.png", "taken.png"}));
    // The listing above does not look inside the folder, so anything left in there needs a check
    // of its own.
    QVERIFY(QDir(path("taken.png")).isEmpty());
    // The input must still load and hold its original colour.
    QCOMPARE(QImage(image).pixel(0, 0), 0xFF112233u);
}

// Images and processes need no GUI application, so this main creates only a QCoreApplication and
// the tests run without a display.
QTEST_GUILESS_MAIN(TestKvedit)
#include "test_kvedit.moc"
