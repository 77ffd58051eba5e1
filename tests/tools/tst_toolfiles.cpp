// What kvedit and kvdiff take as whole input and kvedit as done output:
// cut-short inputs refused unless asked for, EXIF orientation applied unless
// asked not to, --skip-existing trusting only whole outputs of the result's
// size, a missing output folder named before any frame is read, and the
// output's encoding options.
#include "tests/common/claimedsizeimages.h"
#include "tests/common/noiseimage.h"
#include "tests/common/toolrun.h"

#include <QtTest>

namespace {

// KVEDIT_PATH is a compile-time macro, so this file builds only where the build defines it; the
// same holds for KVDIFF_PATH below.
KvToolRun runKvedit(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH)), args);
}

KvToolRun runKvdiff(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvdiff"), QStringLiteral(KVDIFF_PATH)), args);
}

// A JPEG whose APP1 segment gives one EXIF orientation.
QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    const QByteArray jpeg = claimed::encoded(image, "jpeg");
    // The length is given because the text holds zero bytes: without it QByteArray would stop
    // after "II*" and the rest of the directory entry would be lost.
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    // One byte is enough for an orientation, and it comes first because "II" means little-endian.
    // The seven zeros fill the rest of the four-byte value and the empty offset of a next
    // directory.
    tiff.append(char(orientation)).append(QByteArray(7, '\0'));
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment's length is big-endian and counts its own two bytes but not the marker. Here
    // the payload is 6 + 26 = 32 bytes, so 34 is written as the bytes 0 and 34.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    // The segment goes right behind the two-byte start marker, ahead of whatever segments the
    // encoder wrote itself.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

} // namespace

class TestToolFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Replacing the pointer
    // deletes the previous folder with its files, so no row finds outputs left by another, which
    // the --skip-existing rows depend on.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cutInputs();
    void exifOrientation();
    void skipExistingRedoesOutputsThatAreNotWhole_data();
    void skipExistingRedoesOutputsThatAreNotWhole();
    void missingOutputFolderFailsBeforeAnyFrame();
    void encodingOptions_data();
    void listLayers();
    void encodingOptions();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Returns the full path, ready to be a tool argument. A failure ends the whole program,
    // because QVERIFY returns without a value and cannot be used in a function that gives one
    // back.
    QString saveBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(file.fileName()));
        // The QFile closes as it goes out of scope here, which flushes its buffer, so a tool
        // started afterwards sees all the bytes.
        return file.fileName();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestToolFiles::cutInputs()
{
    const QByteArray whole = claimed::encoded(noiseImage(40, 30), "jpeg");
    // Nine tenths leave the header in place and take away the end, so the size is still known
    // while the pixel data is incomplete.
    const QString cut = saveBytes(QStringLiteral("cut.jpg"), whole.left(whole.size() * 9 / 10));
    const QString other = saveBytes(QStringLiteral("whole.jpg"), whole);
    const QString early = QStringLiteral("cannot read '%1': the file ends early").arg(cut);

    KvToolRun run = runKvedit({"--primary", cut, "--output", path("out.png")});
    QCOMPARE(run.status, 3);
    QCOMPARE(run.err, QStringLiteral("kvedit: %1\n").arg(early));
    // A refused input must leave no output behind. This has to be checked before the next run,
    // which writes to the same name.
    QVERIFY(!QFile::exists(path("out.png")));
    run = runKvedit({"--primary", cut, "--allow-incomplete", "--output", path("out.png")});
    QCOMPARE(run.status, 0);
    QCOMPARE(QImage(path("out.png")).size(), QSize(40, 30));

    run = runKvdiff({other, cut});
    QCOMPARE(run.status, 3);
    QVERIFY2(run.err.contains(early), qPrintable(run.err));
    // What stands in for the lost pixels is not pinned here, so both comparison results, 0 and 1,
    // are accepted. The refusal's 3 would fail.
    run = runKvdiff({other, cut, "--allow-incomplete"});
    QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));
}

void TestToolFiles::exifOrientation()
{
    // Orientation 6: stored 40 x 20, shown 20 x 40.
    const QString turned = saveBytes(QStringLiteral("turned.jpg"),
                                     jpegWithOrientation(noiseImage(40, 20), 6));
    QCOMPARE(runKvedit({"--primary", turned, "--output", path("a.png")}).status, 0);
    QCOMPARE(QImage(path("a.png")).size(), QSize(20, 40));
    // The same file without turning keeps its stored 40 x 20. Both outputs are used again by the
    // kvdiff runs below, so these runs must come first.
    QCOMPARE(runKvedit({"--primary", turned, "--no-auto-orient", "--output", path("b.png")}).status,
             0);
    QCOMPARE(QImage(path("b.png")).size(), QSize(40, 20));

    // kvdiff compares the turned image with one of the turned size.
    QCOMPARE(runKvdiff({path("a.png"), turned, "--fail-max", "255"}).status, 0);
    // b.png has the stored layout, so the sizes agree only when kvdiff leaves the JPEG unturned as
    // well: 40 x 20 against 40 x 20.
    QCOMPARE(runKvdiff({path("b.png"), turned, "--no-auto-orient", "--fail-max", "255"}).status, 0);
}

void TestToolFiles::skipExistingRedoesOutputsThatAreNotWhole_data()
{
    // A row carries only the name of a kind of file; the test function builds the bytes from it. A
    // new kind therefore needs a row here and a branch there.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("redone");
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("cut short") << "cut" << true;
    QTest::newRow("another size") << "small" << true;
    QTest::newRow("not an image") << "text" << true;
    QTest::newRow("whole, the result's size") << "whole" << false;
    QTest::newRow("whole, turned by the rotation") << "rotated" << false;
}

void TestToolFiles::skipExistingRedoesOutputsThatAreNotWhole()
{
    QFETCH(QString, existing);
    QFETCH(bool, redone);
    const QImage input = noiseImage(24, 16);
    const QByteArray png = claimed::encoded(input, "png");
    saveBytes(QStringLiteral("in.0001.png"), png);
    const bool rotated = existing == QLatin1String("rotated");
    // There is no branch for "empty": the array stays empty and saveBytes() still creates a file
    // of zero length, so the output does exist.
    QByteArray bytes;
    // The closing IEND chunk of a PNG takes 12 bytes, so dropping 20 also cuts into the chunk
    // before it, and not just the end mark is missing.
    if (existing == QLatin1String("cut"))
        bytes = png.left(png.size() - 20);
    else if (existing == QLatin1String("small"))
        bytes = claimed::encoded(noiseImage(8, 8), "png");
    else if (existing == QLatin1String("text"))
        bytes = "not an image";
    else if (existing == QLatin1String("whole"))
        bytes = claimed::encoded(noiseImage(24, 16, 3), "png");
    else if (rotated)
        bytes = claimed::encoded(noiseImage(16, 24, 3), "png");
    const QString out = saveBytes(QStringLiteral("out.0001.png"), bytes);

    // in.0001.png is the single file that fits the pattern, so the run has one frame, and its
    // output name is the out.0001.png saved above.
    QStringList args{"--primary", path("in.####.png")};
    if (rotated)
        args << "--rotate"
             << "90";
    args << "--output" << path("out.####.png") << "--skip-existing";
    const KvToolRun run = runKvedit(args);
    // Skipping a frame counts as success, so the status is 0 in every row and cannot tell a
    // skipped frame from a redone one. The bytes below do that.
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Changed bytes mean the frame was written again. This works only while the existing file
    // differs from what the run would write, so a row that expects a skip needs other pixels than
    // the input's.
    QCOMPARE(file.readAll() != bytes, redone);
}

void TestToolFiles::missingOutputFolderFailsBeforeAnyFrame()
{
    // The numbers are padded to four digits to fit "####": in.0001.png to in.0003.png. With three
    // frames, an error given once per frame would show up as more than one line.
    for (int f = 1; f <= 3; ++f)
        saveBytes(QStringLiteral("in.%1.png").arg(f, 4, 10, QLatin1Char('0')),
                  claimed::encoded(noiseImage(4, 4, quint32(f)), "png"));
    const QString out = path("missing/out.####.png");
    const KvToolRun run = runKvedit({"--primary", path("in.####.png"), "--output", out});
    // 4 is the status for an output that cannot be written, as against 3 for an input that cannot
    // be read.
    QCOMPARE(run.status, 4);
    // One line, the folder's, and no frame's progress or summary.
    QCOMPARE(run.err,
             QStringLiteral("kvedit: cannot write '%1': the folder '%2' does not exist\n")
                 .arg(path("missing/out.0001.png"), path("missing")));
}

void TestToolFiles::encodingOptions_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("sizeAgainstDefault"); // -1 smaller, 1 larger, 2 refused
    // Each output name also picks the format, and with it which values --compression takes: a
    // number for the PNG row, a word for the TIFF rows.
    QTest::newRow("lower JPEG quality") << QStringList{"--quality", "40"} << "o.jpg" << -1;
    QTest::newRow("stored PNG") << QStringList{"--compression", "0"} << "o.png" << 1;
    QTest::newRow("uncompressed TIFF") << QStringList{"--compression", "none"} << "o.tif" << 1;
    QTest::newRow("quality out of range") << QStringList{"--quality", "101"} << "o.jpg" << 2;
    QTest::newRow("unknown compression") << QStringList{"--compression", "zip"} << "o.tif" << 2;
}

void TestToolFiles::encodingOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QString, output);
    QFETCH(int, sizeAgainstDefault);
    // A smooth render-like image, so that compression has something to do.
    QImage image(64, 48, QImage::Format_RGB32);
    // The largest values are 63 * 4 = 252, 47 * 5 = 235 and (63 + 47) * 2 = 220, so no channel
    // passes 255 and the gradients have no jumps.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const QString in = saveBytes(QStringLiteral("in.png"), claimed::encoded(image, "png"));
    // The prefix goes in front so that the extension stays: "default-o.jpg" is encoded in the same
    // format as "o.jpg", and the two sizes can be compared.
    const QString byDefault = path(QStringLiteral("default-") + output);
    QCOMPARE(runKvedit({"--primary", in, "--output", byDefault}).status, 0);

    const KvToolRun run = runKvedit(QStringList{"--primary", in, "--output", path(output)}
                                    + options);
    // Refused options end the test here, since there is no output whose size could be compared.
    if (sizeAgainstDefault == 2) {
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("kvedit: ")), qPrintable(run.err));
        return;
    }
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const qint64 size = QFileInfo(path(output)).size();
    const qint64 reference = QFileInfo(byDefault).size();
    // The comparison is strict, so an option that is accepted but has no effect fails: equal sizes
    // satisfy neither side.
    QVERIFY2(sizeAgainstDefault < 0 ? size < reference : size > reference,
             qPrintable(QStringLiteral("%1 against %2").arg(size).arg(reference)));
    // Lossless settings keep the pixels.
    if (!output.endsWith(QLatin1String(".jpg")))
        QCOMPARE(QImage(path(output)).convertToFormat(QImage::Format_RGB32), image);
}

void TestToolFiles::listLayers()
{
    // A Radiance file of two flat RGBE pixels.
    const QString hdr = saveBytes(QStringLiteral("two.hdr"),
                                  QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n"
                                             "\x80\x80\x80\x81\x40\x40\x40\x81"));
    KvToolRun run = runKvedit({"--list-layers", hdr});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // "-Y 1 +X 2" in the file means one row of two pixels, which is listed with the width first,
    // as 2 x 1.
    QCOMPARE(run.out,
             QStringLiteral("HDR, 2 x 1, 1 part(s)\n"
                            "(default) (part 0, default): R float, G float, B float\n"));
    const QString png = saveBytes(QStringLiteral("flat.png"),
                                  claimed::encoded(noiseImage(2, 2), "png"));
    // A good image of a kind that has no layer listing counts as an unreadable input, status 3,
    // while the option without a file below is a usage error, status 2.
    run = runKvedit({"--list-layers", png});
    QCOMPARE(run.status, 3);
    QCOMPARE(
        run.err,
        QStringLiteral("kvedit: cannot read '%1': not an EXR or Radiance HDR file\n").arg(png));
    QCOMPARE(runKvedit({"--list-layers"}).status, 2);
}

QTEST_GUILESS_MAIN(TestToolFiles)
#include "tst_toolfiles.moc"
