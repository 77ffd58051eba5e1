// A bounded fuzz run of the float readers: EXR seeds of each layout and
// HDR seeds of each row kind are cut short and mutated from a fixed seed;
// every case, and every layer it lists, gives an image within the limit or
// a clear error: no crash, no hang, no decoder's own wording.
#include "floatimage/floatimagereader.h"
#include "tests/common/fuzzcases.h"
#include "tests/floatimage/exrfixtures.h"
#include "tests/floatimage/hdrfixtures.h"

#include <QtTest>

#include <ImfRgbaFile.h>
#include <algorithm>

namespace {

// Bounds what a mutated header may make the readers allocate.
const int kMaxSide = 1024;

// Half the flips fall in the header, which holds the sizes and tables;
// huge values go in 32-bit fields: sizes, offsets, counts.
const KvFuzzPlan kPlan{{0, 1, 2, 4, 8, 16, 32, 64, 100}, {8, 1}, 400, 120, 40, 4, 3, 8};

QByteArray exrSeed(const std::vector<FixturePart>& parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.exr"));
    return writeFixture(path, parts) ? fileBytes(path) : QByteArray();
}

// Luminance and chroma: read through OpenEXR's RGBA interface.
QByteArray ycaSeed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.exr"));
    const int w = 24, h = 20;
    std::vector<Imf::Rgba> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Imf::Rgba(float(i % 7) / 7.0f, float(i % 5) / 5.0f, 0.5f, 1.0f);
    {
        Imf::RgbaOutputFile out(QFile::encodeName(path).constData(), w, h, Imf::WRITE_YCA);
        out.setFrameBuffer(pixels.data(), 1, w);
        out.writePixels(h);
    }
    return fileBytes(path);
}

FixturePart seedPart(Imf::PixelType type, bool tiled, Imf::Compression compression)
{
    FixturePart p;
    p.type = type;
    p.tiled = tiled;
    p.compression = compression;
    p.width = 24;
    p.height = 20;
    return p;
}

// Whether the error reads as ours, with no decoder's wording in it.
bool isClearError(const QString& error, const QString& name)
{
    const bool ours = error.startsWith(QStringLiteral("cannot read '%1': ").arg(name))
        || error == QStringLiteral("not enough memory to read '%1'").arg(name);
    return ours && !error.contains(QLatin1String("Iex")) && !error.contains(QLatin1String("Imf"))
        && !error.contains(QLatin1String("exception"));
}

} // namespace

class TestFloatFuzz : public QObject
{
    Q_OBJECT

private slots:
    void everyCaseIsAnImageOrAClearError_data();
    void everyCaseIsAnImageOrAClearError();
};

void TestFloatFuzz::everyCaseIsAnImageOrAClearError_data()
{
    QTest::addColumn<QByteArray>("seed");
    FixturePart layered = seedPart(Imf::HALF, false, Imf::NO_COMPRESSION);
    layered.channels = {"R", "G", "B", "A", "diffuse.R", "diffuse.G", "diffuse.B", "depth.Z"};
    FixturePart windowed = seedPart(Imf::FLOAT, false, Imf::RLE_COMPRESSION);
    windowed.data = Imath::Box2i(Imath::V2i(-3, 2), Imath::V2i(30, 15));
    FixturePart second = seedPart(Imf::UINT, true, Imf::ZIP_COMPRESSION);
    second.name = "ids";
    second.channels = {"id"};
    QTest::newRow("exr scanline half zip")
        << exrSeed({seedPart(Imf::HALF, false, Imf::ZIP_COMPRESSION)});
    QTest::newRow("exr scanline float piz")
        << exrSeed({seedPart(Imf::FLOAT, false, Imf::PIZ_COMPRESSION)});
    QTest::newRow("exr tiled half zip")
        << exrSeed({seedPart(Imf::HALF, true, Imf::ZIPS_COMPRESSION)});
    QTest::newRow("exr layers") << exrSeed({layered});
    QTest::newRow("exr data window") << exrSeed({windowed});
    QTest::newRow("exr multi-part")
        << exrSeed({seedPart(Imf::HALF, false, Imf::ZIP_COMPRESSION), second});
    QTest::newRow("exr luminance chroma") << ycaSeed();
    QTest::newRow("hdr flat") << hdrFile(10, 24, HdrRows::Flat);
    QTest::newRow("hdr run-length") << hdrFile(10, 24, HdrRows::RunLength);
    QTest::newRow("hdr old run-length") << hdrFile(10, 24, HdrRows::OldRunLength);
}

void TestFloatFuzz::everyCaseIsAnImageOrAClearError()
{
    QFETCH(QByteArray, seed);
    QVERIFY(seed.size() > 64);
    const QString name = QStringLiteral("case");
    const QList<QByteArray> cases = kvFuzzCases(
        seed, qChecksum(seed.constData(), uint(seed.size())), kPlan);
    int images = 0;
    int reads = 0;
    for (int i = 0; i < cases.size(); ++i) {
        const QString where = QStringLiteral("case %1: ").arg(i);
        KvFloatImageReader reader(cases[i], name);
        reader.setMaxSize(QSize(kMaxSide, kMaxSide));
        KvFloatFileInfo info;
        QStringList layers{QString()};
        if (reader.readInfo(info)) {
            QVERIFY2(info.size.width() <= kMaxSide && info.size.height() <= kMaxSide,
                     qPrintable(where));
            for (const KvFloatLayerInfo& layer : info.layers)
                layers << layer.name;
        } else {
            QVERIFY2(isClearError(reader.errorString(), name),
                     qPrintable(where + reader.errorString()));
        }
        for (const QString& layer : layers) {
            ++reads;
            KvFloatImage image;
            if (reader.read(image, layer)) {
                QVERIFY2(!image.isNull() && image.width() <= kMaxSide && image.height() <= kMaxSide,
                         qPrintable(where));
                ++images;
            } else {
                QVERIFY2(isClearError(reader.errorString(), name),
                         qPrintable(where + reader.errorString()));
            }
        }
    }
    qInfo("%d cases, %d reads, %d images", int(cases.size()), reads, images);
}

QTEST_GUILESS_MAIN(TestFloatFuzz)
#include "tst_floatfuzz.moc"
