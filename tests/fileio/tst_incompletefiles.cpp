// Files cut short are refused as damaged unless the partial picture is
// asked for; a hostile icon directory is refused before decoding; 64-bit
// TIFF samples are named; EXIF orientation turns the image unless the
// stored pixels are asked for.
#include "fileio/imagefileend.h"
#include "fileio/safeimagereader.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/noiseimage.h"

#include <QtTest>

namespace {

// An uncompressed 24-bit TGA, bottom-up, as its header gives it.
QByteArray rawTga(const QImage& image)
{
    // All 18 header bytes start at zero, so only the fields that differ are set. The zero
    // descriptor byte at the end is what declares the origin to be at the bottom left.
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    claimed::putLittleEndian16(bytes, 12, quint32(image.width()));
    claimed::putLittleEndian16(bytes, 14, quint32(image.height()));
    bytes[16] = 24;
    // The last image row goes first to match that origin, and each pixel is stored blue, green,
    // red. A 64 x 48 image gives 18 + 64 * 48 * 3 = 9234 bytes, without row padding.
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bytes.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    }
    return bytes;
}

// A GIF of the image's grey levels, its LZW codes kept at nine bits by a
// clear code before the table would grow past them (no writer here makes GIF).
QByteArray greyGif(const QImage& image)
{
    QByteArray bytes("GIF89a", 6);
    // GIF stores its 16-bit numbers low byte first.
    const auto put16 = [&bytes](int v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
    put16(image.width());
    put16(image.height());
    bytes.append(char(0xF7)).append('\0').append('\0'); // a global table of 256 colours
    // Entry i is the grey (i, i, i), so a pixel's grey level can serve directly as its colour
    // index.
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i)).append(char(i)).append(char(i));
    bytes.append(',');
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    // A code size of 8 reserves 256 as the clear code and 257 as the end code.
    bytes.append('\0').append(char(8)); // no local table; codes start at 9 bits

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    // Packs codes from the low bit up. At most 7 bits wait between calls, so 16 bits are the most
    // held at once. Code 256 first gives the byte 0x00 and leaves one bit set; code 5 then makes 1
    // + (5 << 1) = 11, written as 0x0B, with two bits left waiting.
    const auto code = [&](int c) {
        bits |= quint32(c) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            data.append(char(bits & 0xFF));
    };
    // Counts all pixels; the modulo puts a clear code before pixels 0, 250, 500 and so on. A
    // decoder adds one table entry for each code after the first, so 250 codes fill entries 258 to
    // 506, below the 512 where ten-bit codes would begin.
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear++ % 250 == 0)
                code(256);
            code(qGray(image.pixel(x, y)));
        }
    }
    code(257);
    // The last bits rarely fill a byte; without this the end code could be lost.
    if (count > 0)
        data.append(char(bits & 0xFF));
    // Each block's length must fit in one byte, so the data is split at 255 bytes; mid() gives a
    // shorter last block.
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes.append(char(block.size())).append(block);
    }
    // The empty block ends the pixel data and the semicolon ends the file.
    return bytes.append('\0').append(';');
}

// TGA and GIF are built by hand above; other formats go to the shared encoder.
QByteArray encodedAs(const QByteArray& format, const QImage& image)
{
    if (format == "tga")
        return rawTga(image);
    if (format == "gif")
        return greyGif(image);
    return claimed::encoded(image, format.constData());
}

// A JPEG whose APP1 segment gives one EXIF orientation.
QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    const QByteArray jpeg = claimed::encoded(image, "jpeg");
    // The lengths are given explicitly because these literals hold zero bytes, at which a plain
    // string constructor would stop.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff.append("\x01\0", 2); // one entry
    tiff.append("\x12\x01\x03\0\x01\0\0\0", 8); // orientation, SHORT, count 1
    // The value field is four bytes wide; a little-endian SHORT sits at its start and the rest is
    // padding.
    tiff.append(char(orientation)).append(QByteArray(3, '\0'));
    tiff.append(QByteArray(4, '\0')); // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two bytes but not the marker. The payload is 6 + 26 = 32
    // bytes, so 34 is written, high byte first.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    // The segment goes directly behind the two-byte start marker, ahead of everything the encoder
    // wrote.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A one-pixel grey TIFF of one sample of `bits` bits in `sampleFormat`
// (1 unsigned, 3 float), little-endian.
QByteArray oneSampleTiff(int bits, int sampleFormat)
{
    struct Entry
    {
        quint16 tag;
        quint32 value;
    };
    const int bytes = bits / 8;
    // TIFF wants its entries in ascending tag order. The 0 for tag 273, the strip offset, is
    // replaced in the loop below, once the size of the directory is known.
    const QList<Entry> entries{{256, 1},
                               {257, 1},
                               {258, quint32(bits)},
                               {259, 1},
                               {262, 1},
                               {273, 0},
                               {277, 1},
                               {278, 1},
                               {279, quint32(bytes)},
                               {339, quint32(sampleFormat)}};
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    // Header, entry count, ten entries of 12 bytes and the next-directory offset: 8 + 2 + 120 + 4
    // = 134, where the pixel begins.
    const int pixelsAt = 8 + 2 + entries.size() * 12 + 4;
    tiff.append(char(entries.size())).append('\0');
    for (const Entry& e : entries) {
        QByteArray entry(12, '\0');
        claimed::putLittleEndian16(entry, 0, e.tag);
        // The strip's offset and byte count are written as LONG (4), the others as SHORT (3). Both
        // kinds may use the same 32-bit store, since a little-endian SHORT lies in the low bytes.
        claimed::putLittleEndian16(entry, 2, e.tag == 273 || e.tag == 279 ? 4 : 3);
        claimed::putLittleEndian(entry, 4, 1);
        claimed::putLittleEndian(entry, 8, e.tag == 273 ? quint32(pixelsAt) : e.value);
        tiff.append(entry);
    }
    tiff.append(QByteArray(4, '\0'));
    return tiff.append(QByteArray(bytes, '\x3F'));
}

// A fixture that cannot be written aborts the run, so it can't pass for a reader error. The file
// is closed on return, before a reader opens it, and a later row using the same name overwrites
// it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

} // namespace

class TestIncompleteFiles : public QObject
{
    Q_OBJECT

private slots:
    void cutFilesEndEarly_data();
    void cutFilesEndEarly();
    void hostileIconsAreRefusedBeforeDecoding_data();
    void hostileIconsAreRefusedBeforeDecoding();
    void wideTiffSamplesAreNamed();
    void exifOrientationTurnsTheImage_data();
    void exifOrientationTurnsTheImage();

private:
    QTemporaryDir m_dir;
};

void TestIncompleteFiles::cutFilesEndEarly_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("percent");
    // Formats whose lenient decoders would fill the missing part with grey.
    for (const char* format : {"jpeg", "gif", "tga", "png", "bmp"}) {
        // The 100 percent row is the control: it shows that the uncut fixture is readable, so the
        // other rows fail because of the cut alone.
        for (int percent : {50, 90, 99, 100})
            QTest::addRow("%s %d%%", format, percent) << QByteArray(format) << percent;
    }
}

void TestIncompleteFiles::cutFilesEndEarly()
{
    QFETCH(QByteArray, format);
    QFETCH(int, percent);
    const QImage image = noiseImage(64, 48);
    const QByteArray whole = encodedAs(format, image);
    QVERIFY(!whole.isEmpty());
    // The product is taken in 64 bits so that it cannot overflow. For the 9234-byte TGA, 99
    // percent keeps 9141 bytes, a loss of less than half a row.
    const QString path = writeFile(m_dir, QStringLiteral("cut.") + QString::fromLatin1(format),
                                   whole.left(int(qint64(whole.size()) * percent / 100)));

    KvSafeImageReader reader(path);
    QImage read;
    if (percent == 100) {
        QVERIFY2(reader.read(read), qPrintable(reader.errorString()));
        QVERIFY(kvImageFileEndsWhole(path));
        return;
    }
    QVERIFY(!kvImageFileEndsWhole(path));
    QVERIFY(!reader.read(read));
    QCOMPARE(int(reader.status()), int(KvSafeImageReader::Damaged));
    QCOMPARE(reader.errorString(),
             QStringLiteral("cannot read '%1': the file ends early").arg(path));
    // A refused read must not hand out a partly filled image.
    QVERIFY(read.isNull());

    // Asked for, the partial picture of the lenient decoders is given.
    if (format == "jpeg" || format == "tga") {
        // A new reader on the same cut file; the permission is set before reading. The size must
        // be that of the whole picture, although part of its data is missing.
        KvSafeImageReader lenient(path);
        lenient.setAllowIncomplete(true);
        QVERIFY2(lenient.read(read), qPrintable(lenient.errorString()));
        QCOMPARE(read.size(), image.size());
    }
}

void TestIncompleteFiles::hostileIconsAreRefusedBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("entry past the end")
        << claimed::iconClaimingHugeData() << int(KvSafeImageReader::Damaged)
        << "icon 1 lies outside the file";
    // A bitmap entry whose own header claims 40000 x 40000.
    QByteArray bitmap("\x00\x00\x01\x00\x01\x00", 6);
    // The directory entry claims a harmless 16 x 16, so only the bitmap header behind it reveals
    // the huge size. Offset 22 is the 6-byte file header plus this 16-byte entry.
    bitmap.append("\x10\x10\x00\x00\x01\x00\x20\x00", 8);
    bitmap.append("\x28\x00\x00\x00\x16\x00\x00\x00", 8); // 40 bytes at offset 22
    QByteArray header(40, '\0');
    claimed::putLittleEndian(header, 0, 40);
    claimed::putLittleEndian(header, 4, 40000);
    // An icon's bitmap height counts the colour rows and the mask rows together, so 80000 stands
    // for a picture 40000 high.
    claimed::putLittleEndian(header, 8, 80000);
    QTest::newRow("bitmap claims huge sides") << bitmap + header << int(KvSafeImageReader::TooLarge)
                                              << "the image is 40000 x 40000 pixels, more than the "
                                                 "limit of 16384 x 16384";
}

void TestIncompleteFiles::hostileIconsAreRefusedBeforeDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, reason);
    const QString path = writeFile(m_dir, QStringLiteral("hostile.ico"), bytes);
    KvSafeImageReader reader(path);
    QImage read;
    QVERIFY(!reader.read(read));
    QCOMPARE(int(reader.status()), status);
    // Both arguments are filled in by one call, so a percent sign in the path is not taken for a
    // place marker.
    QCOMPARE(reader.errorString(), QStringLiteral("cannot read '%1': %2").arg(path, reason));
}

void TestIncompleteFiles::wideTiffSamplesAreNamed()
{
    // The strip holds all eight bytes of its sample, so the refusal is due to the sample width and
    // not to missing data.
    const QString wide = writeFile(m_dir, QStringLiteral("wide.tif"), oneSampleTiff(64, 3));
    KvSafeImageReader reader(wide);
    QImage read;
    QVERIFY(!reader.read(read));
    QCOMPARE(reader.errorString(),
             QStringLiteral("cannot read '%1': 64-bit samples are not supported").arg(wide));
    // The same file with 8-bit samples is read.
    const QString narrow = writeFile(m_dir, QStringLiteral("narrow.tif"), oneSampleTiff(8, 1));
    KvSafeImageReader narrowReader(narrow);
    QVERIFY2(narrowReader.read(read), qPrintable(narrowReader.errorString()));
    QCOMPARE(read.size(), QSize(1, 1));
}

void TestIncompleteFiles::exifOrientationTurnsTheImage_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("autoOrient");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("stillWhite"); // where the stored top-left corner lands
    // For a stored 40 x 20 image, a clockwise quarter turn takes (x, y) to (19 - y, x), so (0, 0)
    // lands on (19, 0). Anticlockwise it goes to (y, 39 - x), which gives (0, 39).
    QTest::newRow("1") << 1 << true << QSize(40, 20) << QPoint(0, 0);
    QTest::newRow("3: half turn") << 3 << true << QSize(40, 20) << QPoint(39, 19);
    QTest::newRow("6: a quarter clockwise") << 6 << true << QSize(20, 40) << QPoint(19, 0);
    QTest::newRow("8: a quarter anticlockwise") << 8 << true << QSize(20, 40) << QPoint(0, 39);
    QTest::newRow("6, as stored") << 6 << false << QSize(40, 20) << QPoint(0, 0);
}

void TestIncompleteFiles::exifOrientationTurnsTheImage()
{
    QFETCH(int, orientation);
    QFETCH(bool, autoOrient);
    QFETCH(QSize, size);
    QFETCH(QPoint, stillWhite);
    // Black with a white 8 x 8 corner at the stored top left.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(0xFF000000);
    // The white square fills exactly one 8 x 8 JPEG block, so its edges fall on block borders and
    // compression does not smear it into the black.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, 0xFFFFFFFF);
    const QString path = writeFile(m_dir, QStringLiteral("turned.jpg"),
                                   jpegWithOrientation(image, orientation));
    KvSafeImageReader reader(path);
    reader.setAutoOrient(autoOrient);
    QImage read;
    QVERIFY2(reader.read(read), qPrintable(reader.errorString()));
    QCOMPARE(read.size(), size);
    // The limits 200 and 50 leave room for JPEG losses. The centre, (20, 10) or (10, 20), lies
    // outside the white square in every orientation tested.
    QVERIFY(qGray(read.pixel(stillWhite)) > 200);
    QVERIFY(qGray(read.pixel(size.width() / 2, size.height() / 2)) < 50);
}

QTEST_GUILESS_MAIN(TestIncompleteFiles)
#include "tst_incompletefiles.moc"
