// What kvedit and kvdiff print on standard error when a decoding library
// speaks for itself: only the tool's own lines, the library's error folded
// into the read's reason (made of its lines as the table below shows), its
// harmless warnings dropped, and with several frames read at once each
// frame's reason carrying its own library text.
#include "fileio/librarymessage.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/noiseimage.h"
#include "tests/common/toolrun.h"

#include <QImageWriter>
#include <QtTest>

namespace {

KvToolRun runKvedit(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH)), args);
}

KvToolRun runKvdiff(const QStringList& args)
{
    return runProgram(toolPath(QStringLiteral("kvdiff"), QStringLiteral(KVDIFF_PATH)), args);
}

// PNG stores its numbers with the high byte first: be32(4) gives the bytes 0, 0, 0, 4. The array
// must have its four bytes before qToBigEndian() writes into it.
QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Holds just what differs between chunks. The length and the checksum are worked out in
// chunkBytes().
struct Chunk
{
    QByteArray type;
    QByteArray data;
    // pngFile() sets this for every chunk from its `bad` argument, so a value given in `extra`
    // does not last.
    bool badChecksum = false;
};

// Lays a chunk out as length, type, data and checksum. The length counts the data alone, while the
// checksum covers type and data. Flipping the checksum's lowest bit makes it wrong for certain,
// whatever the right value is.
QByteArray chunkBytes(const Chunk& chunk)
{
    const QByteArray body = chunk.type + chunk.data;
    return be32(quint32(chunk.data.size())) + body
        + be32(claimed::crc32(body.constData(), int(body.size())) ^ (chunk.badChecksum ? 1u : 0u));
}

// A 4 x 4 RGB PNG with `extra` chunks before its data; `bad` names the
// chunk whose checksum is wrong.
QByteArray pngFile(const QByteArray& bad = {}, const QVector<Chunk>& extra = {})
{
    // Each row starts with a filter byte of 0, meaning unfiltered, followed by 4 pixels of 3
    // bytes. The rows are flat greys of 40, 70, 100 and 130.
    QByteArray rows;
    for (int y = 0; y < 4; ++y)
        rows += QByteArray(1, '\0') + QByteArray(12, char(40 + 30 * y));
    QVector<Chunk> chunks{{"IHDR", be32(4) + be32(4) + QByteArray("\x08\x02\x00\x00\x00", 5)}};
    chunks += extra;
    // qCompress() puts four bytes with the unpacked length in front of the zlib stream. PNG wants
    // the bare stream, so they are cut off.
    chunks.append({"IDAT", qCompress(rows).mid(4)});
    chunks.append({"IEND", QByteArray()});
    QByteArray file("\x89PNG\r\n\x1a\n");
    for (Chunk& chunk : chunks) {
        // An empty `bad` equals no chunk type, so by default every checksum is right.
        chunk.badChecksum = chunk.type == bad;
        file += chunkBytes(chunk);
    }
    return file;
}

// A negative compression leaves the writer's own default in place. A failed write gives an empty
// array instead of a partly written file.
QByteArray encoded(const QImage& image, const QByteArray& format, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

class TestToolStderr : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void reasonFromLibraryLines_data();
    void reasonFromLibraryLines();
    void libraryTextFoldedIntoTheToolsLine_data();
    void libraryTextFoldedIntoTheToolsLine();
    void framesReadAtOnceKeepTheirOwnText_data();
    void framesReadAtOnceKeepTheirOwnText();

private:
    // Gives an empty string on failure, so the callers must check the result before they pass it
    // to a tool as a path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString file = m_dir.filePath(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return QString();
        return file;
    }

    // One folder serves all tests and rows, so files of the same name, such as good.png and
    // out.png, are overwritten from row to row.
    QTemporaryDir m_dir;
};

void TestToolStderr::reasonFromLibraryLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("reason");

    QTest::newRow("libpng's prefix") << QStringList{"libpng error: IDAT: CRC error"}
                                     << QByteArray("png") << "libpng: IDAT: CRC error";
    // The source file and line number are dropped as well, so the reason does not change when the
    // library's code moves.
    QTest::newRow("source location") << QStringList{"./lib/jxl/decode.cc:2143: missing input"}
                                     << QByteArray("jxl") << "libjxl: missing input";
    // The two warnings are spelled differently, one with "warning:" in its prefix and one with
    // "Warning," after a function name. The reason comes from the third line, the only error.
    QTest::newRow("warnings passed over")
        << QStringList{"libpng warning: iCCP: known incorrect sRGB profile",
                       "TIFFReadDirectory: Warning, Unknown field with tag 292.",
                       "TIFFReadDirectory: Failed to read directory at offset 8."}
        << QByteArray("tif") << "libtiff: TIFFReadDirectory: Failed to read directory at offset 8.";
    QTest::newRow("only warnings")
        << QStringList{"libpng warning: iCCP: known incorrect sRGB profile"} << QByteArray("png")
        << QString();
    QTest::newRow("a format without a known library")
        << QStringList{"Unknown OBU type 9"} << QByteArray("xyz")
        << "XYZ decoder: Unknown OBU type 9";
    // The whole reason is held to 200 characters, prefix included: 8 for "libpng: ", 189 of the
    // text and 3 for the dots.
    QTest::newRow("a long line cut")
        << QStringList{QString(300, QLatin1Char('x'))} << QByteArray("png")
        << "libpng: " + QString(189, QLatin1Char('x')) + "...";
}

void TestToolStderr::reasonFromLibraryLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, format);
    QFETCH(QString, reason);
    QCOMPARE(kvLibraryReason(lines, format), reason);
}

void TestToolStderr::libraryTextFoldedIntoTheToolsLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Empty: the file reads, and nothing at all is printed.
    QTest::addColumn<QString>("reason");
    // The library's words vary by version past the given start.
    QTest::addColumn<bool>("whole");

    QTest::newRow("png, image data checksum wrong")
        << "idat.png" << pngFile("IDAT") << "damaged data (libpng: IDAT: CRC error)" << true;
    QTest::newRow("png, header checksum wrong")
        << "ihdr.png" << pngFile("IHDR") << "damaged data (libpng: IHDR: CRC error)" << true;
    QTest::newRow("png, text checksum wrong: skipped as Qt's reader does")
        << "text.png" << pngFile("tEXt", {{"tEXt", QByteArray("Comment\0hello", 13)}}) << QString()
        << true;
    // The five bytes are the profile's name, its end and the compression method. The stream behind
    // them unpacks to a single byte, far too short for a profile, yet the pixels are untouched.
    QTest::newRow("png, profile too short: a warning, dropped")
        << "iccp.png" << pngFile({}, {{"iCCP", QByteArray("icc\0\0", 5) + qCompress("x").mid(4)}})
        << QString() << true;

    const QImage noise = noiseImage(64, 64);
    const QByteArrayList writable = QImageWriter::supportedImageFormats();
    const QByteArray tiff = encoded(noise, "tiff");
    // With `whole` false only the start of the reason is compared, so the text stops after the
    // library's name and leaves the bracket open.
    QTest::newRow("tiff cut short")
        << "cut.tif" << tiff.left(tiff.size() / 2) << "damaged data (libtiff: " << false;
    // Qt writes JPEG XL only through a plugin, so the row exists just where one is installed.
    if (writable.contains("jxl")) {
        const QByteArray jxl = encoded(noise, "jxl");
        QTest::newRow("jxl cut short")
            << "cut.jxl" << jxl.left(jxl.size() / 2) << "damaged data (libjxl: " << false;
    }
}

void TestToolStderr::libraryTextFoldedIntoTheToolsLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, whole);
    const QString input = write(name, bytes);
    const QString good = write("good.png", pngFile());
    QVERIFY(!input.isEmpty() && !good.isEmpty());

    const QString out = m_dir.filePath("out.png");
    // Both tools run before anything is checked, and runs[i] belongs to tools[i], so the two
    // arrays must keep the same order. kvdiff gets the tested file first and a good one second, so
    // its failure can come only from the first.
    const KvToolRun runs[] = {runKvedit({"--primary", input, "--output", out}),
                              runKvdiff({input, good})};
    const char* const tools[] = {"kvedit", "kvdiff"};
    for (int i = 0; i < 2; ++i) {
        const KvToolRun& run = runs[i];
        if (reason.isEmpty()) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0); // kvdiff: the same pixels as the good file
            continue;
        }
        QCOMPARE(run.status, 3);
        const QString line = QStringLiteral("%1: cannot read '%2': %3")
                                 .arg(QLatin1String(tools[i]), input, reason);
        if (whole) {
            QCOMPARE(run.err, line + QLatin1Char('\n'));
            continue;
        }
        // The start, the closing bracket and the single line break together show that the
        // library's words are inside the tool's line and that nothing was printed beside it.
        QVERIFY2(run.err.startsWith(line) && run.err.endsWith(QLatin1String(")\n"))
                     && run.err.count(QLatin1Char('\n')) == 1,
                 qPrintable(run.err));
    }
}

void TestToolStderr::framesReadAtOnceKeepTheirOwnText_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("good");
    // An entry's index is its kind, 0 or 1, and `texts` uses the same index, so the two lists must
    // stay in step.
    QTest::addColumn<QByteArrayList>("damaged");
    // What each damaged kind's reason holds, and the other's does not.
    QTest::addColumn<QStringList>("texts");

    // Large enough that the good frames' decodes overlap the damaged ones'.
    const QImage noise = noiseImage(512, 512);
    // libpng prints for itself: its reads are heard one at a time.
    QTest::newRow("png") << "png" << encoded(noise, "png")
                         << QByteArrayList{pngFile("IDAT"), pngFile("IHDR")}
                         << QStringList{"(libpng: IDAT: CRC error)", "(libpng: IHDR: CRC error)"};
    // libtiff's messages reach the reading thread: its reads run at once.
    const QByteArray tiff = encoded(noiseImage(64, 64), "tiff", 1);
    // Every byte from 200 to 259 changes, because the mask is not zero, while the length stays the
    // same. The data has to be compressed for this to fail: in plain pixel data the changed bytes
    // would just be other colours.
    QByteArray scrambled = tiff;
    for (int i = 200; i < 260; ++i)
        scrambled[i] = char(scrambled[i] ^ 0x5a);
    QTest::newRow("tiff") << "tif" << encoded(noise, "tiff", 1)
                          << QByteArrayList{scrambled, tiff.left(tiff.size() / 2)}
                          << QStringList{"(libtiff: ", "(libtiff: TIFFFetchDirectory: "};
}

void TestToolStderr::framesReadAtOnceKeepTheirOwnText()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, good);
    QFETCH(QByteArrayList, damaged);
    QFETCH(QStringList, texts);
    // Odd frames are damaged and even ones good. frame / 2 % 2 picks the kind: frames 1 and 5 get
    // kind 0, frames 3 and 7 kind 1, so both kinds are being read during the same run.
    for (int frame = 1; frame <= 8; ++frame)
        QVERIFY(
            !write(QStringLiteral("in.%1.%2").arg(frame, 4, 10, QLatin1Char('0')).arg(extension),
                   frame % 2 ? damaged[frame / 2 % 2] : good)
                 .isEmpty());

    const KvToolRun run = runKvedit({"--primary", m_dir.filePath("in.####." + extension),
                                     "--output", m_dir.filePath("out.####.png"), "--jobs", "4"});
    // One failed frame is enough for status 3, even though the four good frames are written.
    QCOMPARE(run.status, 3);
    const QRegularExpression progress(QStringLiteral("^\\[\\d/8\\] frame (\\d): (.*)$"));
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Eight progress lines and the summary. A line printed by a library itself would make it ten
    // or more.
    QCOMPARE(lines.size(), 9);
    for (int i = 0; i < 8; ++i) {
        const QRegularExpressionMatch m = progress.match(lines[i]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[i]));
        // Frames end in any order with four jobs, so the frame number is taken from the line's
        // text and not from its position.
        const int frame = m.captured(1).toInt();
        const QString said = m.captured(2);
        if (frame % 2 == 0) {
            QVERIFY2(said.startsWith(QLatin1String("wrote '")), qPrintable(lines[i]));
            continue;
        }
        // This must be the same formula as in the loop that wrote the files, or a frame would be
        // checked against the other kind's text.
        const int kind = frame / 2 % 2;
        QVERIFY2(said.startsWith(QLatin1String("failed: cannot read '"))
                     && said.contains(QLatin1String(": damaged data ") + texts[kind])
                     && said.endsWith(QLatin1Char(')')),
                 qPrintable(lines[i]));
        // The cut TIFF's reason starts as the scrambled one's: tell them apart.
        if (kind == 0)
            QVERIFY2(!said.contains(texts[1]), qPrintable(lines[i]));
    }
    // The failed frames are listed by number, whatever order they ended in.
    QCOMPARE(
        lines[8],
        QStringLiteral("kvedit: 8 frames: 4 written, 0 skipped, 4 failed (frames 1, 3, 5, 7)"));
}

QTEST_GUILESS_MAIN(TestToolStderr)
#include "tst_toolstderr.moc"
