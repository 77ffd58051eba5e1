// Our PNG and Deflate TIFF encoders against Qt's codecs: every file they
// write decodes, by Qt, to exactly the image given, with the resolution,
// colour space and texts Qt's own writer would carry; images they do not
// take get Qt's bytes; and the safe reader decodes every kind of PNG as Qt
// does.
#include "fileio/imagefilewrite.h"
#include "fileio/pngdecoder.h"
#include "fileio/pngencoder.h"
#include "fileio/safeimagereader.h"
#include "fileio/tiffdeflatewriter.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/noiseimage.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

#include <functional>

namespace {

// Encodes generated images with our writers and with Qt's, decodes both with Qt and compares the
// results through checkSameAsQt(). Where an encoder declines an image, the output must instead
// match Qt's file byte for byte. The reader test goes the other way: it feeds PNG bytes to our
// decoder and to the safe reader, from a file and from memory, and takes Qt's decoding as the
// reference. The helpers work in memory and the tests share no state, so they can run in any
// order.
QImage readImage(QByteArray bytes, const QByteArray& format)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

QImage readPng(const QByteArray& bytes)
{
    return readImage(bytes, "png");
}

// A compression of -1 leaves the choice to Qt's handler for the format. For TIFF, 1 selects LZW,
// which the last test relies on.
QByteArray qtFile(const QImage& image, const QByteArray& format, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setCompression(compression);
    writer.write(image);
    return bytes;
}

QByteArray qtPng(const QImage& image)
{
    return qtFile(image, "png");
}

QByteArray ourFile(const QImage& image, const QByteArray& format,
                   const KvImageWriteOptions& options = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    // On failure whatever was already written is dropped, so callers only need to check for an
    // empty array.
    return kvWriteImage(buffer, image, format, options, reason) ? bytes : QByteArray();
}

QByteArray ourPng(const QImage& image, const KvImageWriteOptions& options = {})
{
    return ourFile(image, "png", options);
}

KvImageWriteOptions deflateTiff()
{
    KvImageWriteOptions options;
    options.tiffCompression = KvImageWriteOptions::Tiff::Deflate;
    return options;
}

// Smooth in both directions, so that the encoder filters its rows.
QImage gradientImage(int w, int h, QImage::Format format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // Alpha runs from 255 down to 56 and starts again every 200 columns, so no pixel is fully
    // transparent. Converting to a format without alpha drops it.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 255 / w, y * 255 / h, (x * y) % 256, 255 - x % 200));
    }
    return image.convertToFormat(format);
}

QImage noiseWithAlpha(int w, int h)
{
    QImage image = noiseImage(w, h, 11).convertToFormat(QImage::Format_ARGB32);
    // Replaces the alpha byte and keeps the colour. As 37 is odd, 256 neighbours in a row would
    // take every value once; x = 7, y = 0 gives 259 % 256 = 3. The shift binds tighter than the |,
    // so only the new alpha is moved up.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFFu) | uint((x * 37 + y) % 256) << 24);
    }
    return image;
}

// Each channel a random walk along the row: incompressible as it stands,
// small once each pixel's left neighbour is taken away.
QImage randomWalkImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The fixed seed gives the same image on every run, which keeps the size comparison
    // repeatable.
    QRandomGenerator random(5);
    for (int y = 0; y < h; ++y) {
        int c[3] = {int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256))};
        for (int x = 0; x < w; ++x) {
            // Each step is between -4 and 4, and adding 256 keeps the sum positive before the
            // remainder: 0 with a step of -4 becomes 252. The difference to the left neighbour,
            // taken modulo 256, thus has only nine possible values.
            for (int& v : c)
                v = (v + int(random.bounded(9)) - 4 + 256) % 256;
            image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return image;
}

// A failing QCOMPARE marks the test as failed but returns only from this helper, so a caller's
// loop goes on to its next round.
void checkSameAsQt(const QImage& ours, const QImage& qt)
{
    QCOMPARE(ours.format(), qt.format());
    QCOMPARE(ours, qt);
    QCOMPARE(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    QCOMPARE(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    QCOMPARE(ours.colorSpace(), qt.colorSpace());
    // The loop below walks Qt's keys only; the count is what catches an additional text in ours.
    QCOMPARE(ours.textKeys().size(), qt.textKeys().size());
    for (const QString& key : qt.textKeys())
        QCOMPARE(ours.text(key), qt.text(key));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// `type` must have four characters.
QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << quint32(data.size());
    // Written raw, because streaming a QByteArray with << would put its own length in front. The
    // integers come out big-endian, QDataStream's default and the order PNG uses.
    stream.writeRawData(body.constData(), body.size());
    stream << claimed::crc32(body.constData(), int(body.size()));
    return out;
}

// A 2 x 2 RGB image stored interlaced, which no writer here makes: its
// passes 1, 6 and 7 hold pixel (0,0), pixel (1,0) and the second row.
QByteArray interlacedPng()
{
    const QByteArray header = QByteArray::fromHex("00000002000000020802000001");
    const QByteArray passes = QByteArray::fromHex("00ff0000"
                                                  "0000ff00"
                                                  "000000ff808080");
    // qCompress() puts a four-byte length before the zlib stream; IDAT takes the bare stream, so
    // mid(4) drops it.
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header)
        + pngChunk("IDAT", qCompress(passes).mid(4)) + pngChunk("IEND", QByteArray());
}

// A PNG file's chunks as they stand, with `change` applied to the one of
// `type`: the cases an irregular file makes of a regular one.
QByteArray withChunk(QByteArray file, const char* type,
                     const std::function<void(QByteArray&)>& change)
{
    // The type follows the four-byte length, so the chunk starts four bytes before the match. The
    // file must hold such a chunk, and its first occurrence is the one used.
    const int at = file.indexOf(type) - 4;
    QDataStream in(file.mid(at, 4));
    quint32 size = 0;
    in >> size;
    // Besides its data a chunk has 12 bytes: length, type and checksum, four each. A header chunk
    // with 13 bytes of data thus spans 25.
    QByteArray chunk = file.mid(at, int(size) + 12);
    change(chunk);
    // The tail is cut from the original file by the original size, so `change` may make the chunk
    // longer or shorter, or put another chunk before it.
    return file.left(at) + chunk + file.mid(at + int(size) + 12);
}

} // namespace

// Holds no fields and no set-up slots: each test builds what it needs or fetches it from its _data
// slot.
class TestImageCodecs : public QObject
{
    Q_OBJECT

private slots:
    void decodesToTheImageGiven_data();
    void decodesToTheImageGiven();
    void sizeIsNearQts_data();
    void sizeIsNearQts();
    void carriesWhatQtCarries();
    void leavesOtherImagesToQt_data();
    void leavesOtherImagesToQt();
    void readerDecodesAsQt_data();
    void readerDecodesAsQt();
    void deflateTiffDecodesAsQtsOwn_data();
    void deflateTiffDecodesAsQtsOwn();
    void deflateTiffLeavesOtherImagesToLzw();
};

void TestImageCodecs::decodesToTheImageGiven_data()
{
    QTest::addColumn<QImage>("image");
    const QImage::Format rgb = QImage::Format_RGB32;
    const QImage::Format argb = QImage::Format_ARGB32;
    QTest::newRow("rgb noise, odd sides") << noiseImage(61, 37);
    QTest::newRow("rgb gradient") << gradientImage(203, 91, rgb);
    QTest::newRow("argb gradient") << gradientImage(203, 91, argb);
    QTest::newRow("argb noise, every alpha") << noiseWithAlpha(97, 53);
    // PNG stores colours that are not premultiplied, so this image is converted on the way to the
    // file. That is why the test compares with Qt's round trip and not with the image itself.
    QTest::newRow("premultiplied")
        << noiseWithAlpha(40, 30).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("grey") << gradientImage(77, 45, QImage::Format_Grayscale8);
    QTest::newRow("1 x 1") << noiseImage(1, 1);
    // One row has no row above to predict from, and one column has no left neighbour: the edge
    // cases of PNG's row filters.
    QTest::newRow("one row") << gradientImage(3001, 1, argb);
    QTest::newRow("one column") << gradientImage(1, 2999, rgb);
    QImage flat(300, 200, rgb);
    flat.fill(qRgb(10, 20, 30));
    QTest::newRow("flat") << flat;
    // 1500 x 1200 pixels of four bytes make 7.2 million bytes before compression.
    QTest::newRow("large gradient, many data chunks") << gradientImage(1500, 1200, argb);
}

void TestImageCodecs::decodesToTheImageGiven()
{
    QFETCH(QImage, image);
    // Without this check an image our encoder declines would be written by Qt, and the test would
    // compare Qt with itself.
    QVERIFY(kvPngEncoderTakes(image));
    // What Qt itself keeps of the image through a PNG file.
    const QImage expected = readPng(qtPng(image));
    // The level may change the file's size but not its pixels, so a single expected image serves
    // all four rounds.
    for (int compression : {0, 1, 4, 9}) {
        KvImageWriteOptions options;
        options.pngCompression = compression;
        const QByteArray bytes = ourPng(image, options);
        QVERIFY2(!bytes.isEmpty(), qPrintable(QString::number(compression)));
        checkSameAsQt(readPng(bytes), expected);
        QImage ours;
        // Our decoder must also accept each file our encoder writes, and not leave it to Qt.
        QVERIFY(kvDecodePlainPng(bytes, ours));
        checkSameAsQt(ours, expected);
    }
}

void TestImageCodecs::sizeIsNearQts_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("gradient") << gradientImage(400, 300, QImage::Format_ARGB32);
    QTest::newRow("random walk") << randomWalkImage(400, 300);
    QTest::newRow("noise") << noiseImage(400, 300);
    QImage flat(400, 300, QImage::Format_RGB32);
    flat.fill(qRgb(1, 2, 3));
    QTest::newRow("flat") << flat;
}

// At the default level the file is about as small as Qt's writer makes it,
// whichever way the rows are best filtered (or stored).
void TestImageCodecs::sizeIsNearQts()
{
    QFETCH(QImage, image);
    const int ours = ourPng(image).size();
    const int qt = qtPng(image).size();
    // Allows ten per cent over Qt's size. Multiplying before dividing keeps the precision: 1005
    // bytes allow 11055 / 10 = 1105.
    QVERIFY2(ours <= qt * 11 / 10, qPrintable(QStringLiteral("%1 > %2").arg(ours).arg(qt)));
}

void TestImageCodecs::carriesWhatQtCarries()
{
    QImage image = gradientImage(64, 48, QImage::Format_RGB32);
    // The two resolutions differ so that swapping the axes would show.
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(2000);
    image.setText(QStringLiteral("Frame"), QStringLiteral("0042"));
    // Holds characters outside Latin-1, which PNG's plain text chunk cannot store, so this text
    // needs the international kind.
    image.setText(QStringLiteral("Camera"), QString::fromUtf8("Caméra ✓ 相机"));
    image.setText(QStringLiteral("Long"), QString(500, QLatin1Char('x')));
    image.setText(QStringLiteral("Empty"), QString());
    for (const QColorSpace& space :
         {QColorSpace(QColorSpace::SRgb), QColorSpace(QColorSpace::AdobeRgb), QColorSpace()}) {
        // The same image goes through all rounds, so the invalid space in the last one also clears
        // what the round before had set.
        image.setColorSpace(space);
        QVERIFY(kvPngEncoderTakes(image));
        const QByteArray bytes = ourPng(image);
        const QImage expected = readPng(qtPng(image));
        checkSameAsQt(readPng(bytes), expected);
        // Colour spaces are left to Qt's reader; the rest our decoder reads.
        QImage ours;
        // Our decoder must accept the file exactly when no colour space was set, and decline it
        // otherwise.
        QCOMPARE(kvDecodePlainPng(bytes, ours), !space.isValid());
        if (!space.isValid())
            checkSameAsQt(ours, expected);
    }
}

void TestImageCodecs::leavesOtherImagesToQt_data()
{
    QTest::addColumn<QImage>("image");
    QImage offset = noiseImage(20, 10);
    offset.setOffset(QPoint(5, 7));
    QImage badKey = noiseImage(20, 10);
    // PNG keywords may have at most 79 bytes; this one has 80.
    badKey.setText(QString(80, QLatin1Char('k')), QStringLiteral("too long a keyword"));
    QTest::newRow("offset") << offset;
    QTest::newRow("keyword too long") << badKey;
    QTest::newRow("palette") << gradientImage(30, 20, QImage::Format_Indexed8);
    QTest::newRow("16-bit") << gradientImage(30, 20, QImage::Format_RGBA64);
    QTest::newRow("rgb888") << gradientImage(30, 20, QImage::Format_RGB888);
    QTest::newRow("mono") << gradientImage(30, 20, QImage::Format_Mono);
}

void TestImageCodecs::leavesOtherImagesToQt()
{
    QFETCH(QImage, image);
    QVERIFY(!kvPngEncoderTakes(image));
    // Byte equality, not just equal pixels: a declined image has to end up exactly as Qt's own
    // writer would store it.
    QCOMPARE(ourPng(image), qtPng(image));
}

void TestImageCodecs::readerDecodesAsQt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("oursTakes"); // else Qt's reader decodes it
    QImage described = gradientImage(33, 21, QImage::Format_RGB32);
    described.setText(QStringLiteral("Camera"), QString::fromUtf8("Caméra ✓"));
    described.setText(QStringLiteral("Frame"), QStringLiteral("12"));
    described.setDotsPerMeterX(3000);
    // A separate copy: giving it a colour space leaves `described` without one, and the rows below
    // need both.
    QImage profiled = described;
    profiled.setColorSpace(QColorSpace::SRgb);
    const QByteArray rgb = qtPng(gradientImage(33, 21, QImage::Format_RGB32));
    QTest::newRow("rgb") << rgb << true;
    QTest::newRow("alpha") << qtPng(noiseWithAlpha(33, 21)) << true;
    QTest::newRow("grey") << qtPng(gradientImage(33, 21, QImage::Format_Grayscale8)) << true;
    QTest::newRow("texts, resolution") << qtPng(described) << true;
    QTest::newRow("ours, texts, resolution") << ourPng(described) << true;
    QTest::newRow("1 x 1") << qtPng(noiseImage(1, 1)) << true;
    QTest::newRow("colour space") << qtPng(profiled) << false;
    QTest::newRow("grey 16-bit") << qtPng(gradientImage(33, 21, QImage::Format_Grayscale16))
                                 << false;
    QTest::newRow("palette") << qtPng(gradientImage(33, 21, QImage::Format_Indexed8)) << false;
    QTest::newRow("16-bit alpha") << qtPng(gradientImage(33, 21, QImage::Format_RGBA64)) << false;
    QTest::newRow("16-bit") << qtPng(gradientImage(33, 21, QImage::Format_RGBX64)) << false;
    QTest::newRow("interlaced") << interlacedPng() << false;
    // Only the last byte of the chunk is set, which belongs to its checksum; length, type and data
    // stay as they were. The test also requires Qt to decode the result.
    QTest::newRow("bad checksum in an ancillary chunk")
        << withChunk(qtPng(described), "tEXt", [](QByteArray& c) { c[c.size() - 1] = '\x5a'; })
        << false;
    // A whole extra chunk goes in front of the first IDAT, with a valid checksum. The small first
    // letter of its type marks it as ancillary, so a decoder that does not know it may skip it.
    QTest::newRow("unknown chunk")
        << withChunk(rgb, "IDAT", [](QByteArray& c) { c.prepend(pngChunk("prVt", "private")); })
        << false;
}

void TestImageCodecs::readerDecodesAsQt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, oursTakes);
    QVERIFY(!bytes.isEmpty());
    const QImage qt = readPng(bytes);
    // The reference must be a real image; otherwise two failed decodings could pass as equal.
    QVERIFY(!qt.isNull());
    QImage ours;
    // Checks the decision itself, so a decoder that starts to accept or decline another kind of
    // file fails here even if the pixels are right.
    QCOMPARE(kvDecodePlainPng(bytes, ours), oursTakes);
    if (oursTakes)
        checkSameAsQt(ours, qt);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closed before the reader opens the path, so that bytes still in QFile's buffer reach the
    // file.
    file.close();
    QImage fromFile;
    // Unlike the direct call above, the safe reader must succeed on every row, also where our
    // decoder declines the file.
    KvSafeImageReader reader(path);
    QVERIFY2(reader.read(fromFile), qPrintable(reader.errorString()));
    checkSameAsQt(fromFile, qt);
    QImage fromMemory;
    // The same bytes without a file: the format is passed in.
    KvSafeImageReader memoryReader(bytes, "png", QStringLiteral("clipboard"));
    QVERIFY2(memoryReader.read(fromMemory), qPrintable(memoryReader.errorString()));
    checkSameAsQt(fromMemory, qt);
}

void TestImageCodecs::deflateTiffDecodesAsQtsOwn_data()
{
    QTest::addColumn<QImage>("image");
    QImage perCm = gradientImage(45, 31, QImage::Format_RGB32);
    // 50 dots per centimetre, and 120 on the other axis. Per inch these would be 127 and 304.8, so
    // the second is a whole number only in centimetres.
    perCm.setDotsPerMeterX(5000);
    perCm.setDotsPerMeterY(12000);
    QImage profiled = noiseWithAlpha(45, 31);
    profiled.setColorSpace(QColorSpace::AdobeRgb);
    QTest::newRow("rgb") << gradientImage(203, 91, QImage::Format_RGB32);
    QTest::newRow("alpha") << noiseWithAlpha(97, 53);
    QTest::newRow("grey") << gradientImage(77, 45, QImage::Format_Grayscale8);
    QTest::newRow("1 x 1") << noiseImage(1, 1);
    QTest::newRow("many strips") << gradientImage(700, 900, QImage::Format_RGB32);
    QTest::newRow("resolution per centimetre") << perCm;
    QTest::newRow("colour space") << profiled;
}

void TestImageCodecs::deflateTiffDecodesAsQtsOwn()
{
    QFETCH(QImage, image);
    // As with PNG, this makes sure that the Deflate writer handles the image and not the fallback.
    QVERIFY(kvTiffDeflateTakes(image));
    const QByteArray ours = ourFile(image, "tif", deflateTiff());
    QVERIFY(!ours.isEmpty());
    const QImage back = readImage(ours, "tif");
    // Qt's file is written with its own default compression, so only the decoded images are
    // compared, never the bytes.
    checkSameAsQt(back, readImage(qtFile(image, "tif"), "tif"));
    // Qt's TIFF reader premultiplies alpha, so only opaque images come back
    // whole; with alpha the check above is what Qt's own files give.
    if (!image.hasAlphaChannel())
        QCOMPARE(back.convertToFormat(image.format()), image);
}

void TestImageCodecs::deflateTiffLeavesOtherImagesToLzw()
{
    const QImage premultiplied = noiseWithAlpha(20, 10).convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!kvTiffDeflateTakes(premultiplied));
    // Deflate was asked for, yet the result must equal Qt's file with compression 1: a declined
    // image falls back to LZW without an error.
    QCOMPARE(ourFile(premultiplied, "tif", deflateTiff()), qtFile(premultiplied, "tif", 1));
}

// Needs no display, as the images are only handled in memory and in files.
QTEST_GUILESS_MAIN(TestImageCodecs)
#include "tst_imagecodecs.moc"
