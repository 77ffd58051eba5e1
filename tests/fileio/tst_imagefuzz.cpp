// A bounded fuzz run of the image loading path: seed files of every format
// that can be written here (and GIF, HDR and PSD files made by hand) are cut short and
// mutated from a fixed seed, and each case must give an image within the
// limit or a clear error: no crash, no hang, no decoder's own wording.
#include "fileio/imagefilewrite.h"
#include "fileio/safeimagereader.h"
#include "tests/common/fuzzcases.h"

#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <set>

namespace {

// A 1 x 1 GIF: Qt reads GIF but cannot write it.
const char kGifSeed[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                        "D\x01\x00;";

// Seeds of formats read here that have no writer: a 3 x 2 Radiance HDR
// (flat RGBE pixels) and a 3 x 2 PSD (RGB, raw planes).
QByteArray hdrSeed()
{
    QByteArray bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 2 +X 3\n");
    for (int i = 0; i < 6; ++i)
        bytes.append("\x80\x40\x20\x81", 4);
    return bytes;
}

QByteArray psdSeed()
{
    QByteArray bytes("8BPS\x00\x01\x00\x00\x00\x00\x00\x00\x00\x03", 14);
    const auto bigEndian32 = [&bytes](quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((v >> shift) & 0xFF));
    };
    bigEndian32(2); // height
    bigEndian32(3); // width
    bytes.append("\x00\x08\x00\x03", 4); // 8 bits, RGB
    bigEndian32(0); // colour mode data
    bigEndian32(0); // image resources
    bigEndian32(0); // layers and masks
    bytes.append("\x00\x00", 2); // raw image data
    for (int i = 0; i < 18; ++i)
        bytes.append(char(i * 13));
    return bytes;
}

// Bounds what a mutated header may make the decoders allocate.
const int kMaxSide = 2048;

QImage seedImage()
{
    QImage image(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(x * 10, y * 15, 255 - x * y, 128 + x * 5);
    }
    return image;
}

QByteArray encodedSeed(const QByteArray& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(seedImage()) ? bytes : QByteArray();
}

// 16-bit header fields (the sizes of most formats) set to huge values.
const KvFuzzPlan kPlan{{0, 1, 2, 4, 8, 12, 16, 18, 24, 32, 54}, {1}, 64, 90, 30, 2, 0, 5};

} // namespace

class TestImageFuzz : public QObject
{
    Q_OBJECT

private slots:
    void everyCaseIsAnImageOrAClearError_data();
    void everyCaseIsAnImageOrAClearError();
};

void TestImageFuzz::everyCaseIsAnImageOrAClearError_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("seed");
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    std::set<QByteArray> seen; // aliases (jpg and jpeg, tif and tiff) give the same seed
    QStringList unseeded;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        QByteArray seed;
        if (format == "gif")
            seed = QByteArray(kGifSeed, int(sizeof kGifSeed) - 1);
        else if (format == "hdr")
            seed = hdrSeed();
        else if (format == "psd")
            seed = psdSeed();
        else if (writable.contains(format))
            seed = encodedSeed(format);
        if (seed.size() < 8) {
            unseeded << QString::fromLatin1(format);
            continue;
        }
        if (seen.insert(seed).second)
            QTest::newRow(format.constData()) << format << seed;
    }
    qInfo("read here but without a seed: %s", qPrintable(unseeded.join(QLatin1Char(' '))));
}

void TestImageFuzz::everyCaseIsAnImageOrAClearError()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, seed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("case.") + QString::fromLatin1(format));

    const QList<QByteArray> cases = kvFuzzCases(seed, qChecksum(format.constData(), format.size()),
                                                kPlan);
    // Formats whose end tells a cut file: every cut case, the first ones, fails.
    static const std::set<QByteArray> endTells{"jpeg", "jpg", "png", "gif", "bmp", "tga"};
    const int cutCases = endTells.count(format) ? int(kvFuzzCutLengths(seed.size(), kPlan).size())
                                                : 0;
    int images = 0;
    for (int i = 0; i < cases.size(); ++i) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(cases[i]);
        out.close();

        KvSafeImageReader reader(file);
        reader.setMaxSize(QSize(kMaxSide, kMaxSide));
        QImage image;
        const QString where =
            QStringLiteral("case %1 of %2").arg(i).arg(QString::fromLatin1(format));
        if (reader.read(image)) {
            QVERIFY2(i >= cutCases, qPrintable(where + QLatin1String(": a cut file was read")));
            QVERIFY2(!image.isNull(), qPrintable(where));
            QVERIFY2(image.width() <= kMaxSide && image.height() <= kMaxSide, qPrintable(where));
            ++images;
            continue;
        }
        const QString error = reader.errorString();
        QVERIFY2(error.startsWith(QStringLiteral("cannot read '%1': ").arg(file))
                     || error == QStringLiteral("not enough memory to read '%1'").arg(file),
                 qPrintable(where + QLatin1String(": ") + error));
        QVERIFY2(!error.contains(QLatin1String("Unknown error"))
                     && !error.contains(QLatin1String("Bogus")),
                 qPrintable(where + QLatin1String(": ") + error));
    }
    qInfo("%s: %d cases, %d images, %d clear errors", format.constData(), int(cases.size()), images,
          int(cases.size()) - images);
}

QTEST_GUILESS_MAIN(TestImageFuzz)
#include "tst_imagefuzz.moc"
