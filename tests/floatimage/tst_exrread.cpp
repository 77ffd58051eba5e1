// Reading EXR files made here through OpenEXR: every pixel type, scanline
// and tiled, layers, parts, data windows and luminance files.
#include "floatimage/floatimagereader.h"
#include "tests/floatimage/exrfixtures.h"

#include <QtTest>

#include <ImfRgbaFile.h>

// QTest keeps column values in a QVariant, which needs these types declared as metatypes, outside
// any namespace.
Q_DECLARE_METATYPE(Imf::PixelType)
Q_DECLARE_METATYPE(Imf::Compression)
Q_DECLARE_METATYPE(Imath::V2i)

namespace {

// Compares the image with the fixture's values; `sources` names the fixture
// channel index that fills R, G, B, A (-1 for a filled-in 0, -2 for 1).
QString mismatch(const KvFloatImage& image, const FixturePart& part, const int (&sources)[4])
{
    // The expected size is the display window's, given by the part's width and height; the data
    // window only decides which of those pixels hold stored values.
    const Imath::Box2i data = part.dataWindow();
    if (image.width() != part.width || image.height() != part.height)
        return QStringLiteral("size %1 x %2").arg(image.width()).arg(image.height());
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            // Image pixel (0, 0) is the display window's corner, while the fixture's values follow
            // file coordinates. With the origin at (100, -50), image pixel (1, 1) is (101, -49) in
            // the file.
            const int fx = x + part.origin.x;
            const int fy = y + part.origin.y;
            // Both corners of an EXR window belong to it, hence <= at the maximum.
            const bool inside = fx >= data.min.x && fx <= data.max.x && fy >= data.min.y
                && fy <= data.max.y;
            for (int s = 0; s < 4; ++s) {
                // Outside the data window the expected value stays 0 in all four components, so
                // even a filled-in alpha of 1 (-2) applies only inside.
                float expected = 0.0f;
                if (inside)
                    expected = sources[s] >= 0 ? fixtureValue(sources[s], fx, fy, part.type)
                        : sources[s] == -2     ? 1.0f
                                               : 0.0f;
                const float got = image.constPixel(x, y)[s];
                // The comparison is exact, which works because the compressions used with it are
                // lossless. A NaN differs from everything and is reported too.
                if (got != expected)
                    return QStringLiteral("(%1, %2)[%3] is %4, not %5")
                        .arg(x)
                        .arg(y)
                        .arg(s)
                        .arg(double(got))
                        .arg(double(expected));
            }
        }
    }
    // An empty string means no difference; callers test isEmpty() and print the text otherwise,
    // which names the first wrong pixel and component.
    return QString();
}

// For parts that keep the fixture's default channels, where indices 0 to 3 are R, G, B and A.
const int kRgba[4] = {0, 1, 2, 3};

} // namespace

// Each test writes its own files into the shared temporary directory, reads them through
// KvFloatImageReader and checks the pixels with mismatch(). The directory goes away with the
// object.
class TestExrRead : public QObject
{
    Q_OBJECT

private slots:
    void pixelTypesAndLayouts_data();
    void pixelTypesAndLayouts();
    void layersOfOnePart();
    void defaultLayerWithoutPlainRgb();
    void multiPart();
    void dataWindows_data();
    void dataWindows();
    void luminanceFiles();

private:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

// Scanline and tiled files each cover half, float and uint. A lossy compression must not be added
// here, since the pixels are compared exactly.
void TestExrRead::pixelTypesAndLayouts_data()
{
    QTest::addColumn<Imf::PixelType>("type");
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<Imf::Compression>("compression");
    QTest::newRow("scanline half zip") << Imf::HALF << false << Imf::ZIP_COMPRESSION;
    QTest::newRow("scanline float none") << Imf::FLOAT << false << Imf::NO_COMPRESSION;
    QTest::newRow("scanline uint piz") << Imf::UINT << false << Imf::PIZ_COMPRESSION;
    QTest::newRow("scanline half rle") << Imf::HALF << false << Imf::RLE_COMPRESSION;
    QTest::newRow("tiled half piz") << Imf::HALF << true << Imf::PIZ_COMPRESSION;
    QTest::newRow("tiled float zip") << Imf::FLOAT << true << Imf::ZIP_COMPRESSION;
    QTest::newRow("tiled uint none") << Imf::UINT << true << Imf::NO_COMPRESSION;
}

void TestExrRead::pixelTypesAndLayouts()
{
    QFETCH(Imf::PixelType, type);
    QFETCH(bool, tiled);
    QFETCH(Imf::Compression, compression);
    FixturePart part;
    part.type = type;
    part.tiled = tiled;
    part.compression = compression;
    part.width = 13; // more than one tile across and down
    part.height = 9;
    const QString file = path("types.exr");
    QVERIFY(writeFixture(file, part));

    KvFloatImageReader reader(file);
    KvFloatFileInfo info;
    QVERIFY2(reader.readInfo(info), qPrintable(reader.errorString()));
    QCOMPARE(info.format, QStringLiteral("EXR"));
    QCOMPARE(info.size, QSize(13, 9));
    QCOMPARE(int(info.pixelType()),
             int(type == Imf::UINT        ? KvFloatPixelType::Uint
                     : type == Imf::FLOAT ? KvFloatPixelType::Float
                                          : KvFloatPixelType::Half));
    // The same reader is used again after readInfo, so asking for the description must not spoil a
    // later read.
    KvFloatImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    const QString wrong = mismatch(image, part, kRgba);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(image.channelNames(), QStringList({"R", "G", "B", "A"}));

    // The same bytes from memory give the same pixels.
    KvFloatImageReader inMemory(fileBytes(file), QStringLiteral("memory.exr"));
    // The two images are compared as one block of byteCount() bytes from the first scan line,
    // which relies on the rows lying one after another in memory.
    KvFloatImage again;
    QVERIFY(inMemory.read(again));
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(again.constScanLine(0)), int(again.byteCount())),
        QByteArray(reinterpret_cast<const char*>(image.constScanLine(0)), int(image.byteCount())));

    // A header far longer than most (a long comment) is read whole.
    part.comment = std::string(300000, 'c');
    // The file is written again under the same name, so a new reader is made for it. Only the
    // header has grown; the expected pixels are unchanged.
    QVERIFY(writeFixture(file, part));
    KvFloatImageReader longHeader(file);
    QVERIFY2(longHeader.read(image), qPrintable(longHeader.errorString()));
    QVERIFY(mismatch(image, part, kRgba).isEmpty());
}

void TestExrRead::layersOfOnePart()
{
    FixturePart part;
    // The position in this list is the index mismatch() takes: 0 to 2 are plain R, G, B, 3 to 6
    // diffuse, 7 depth.Z and 8 to 10 the N channels.
    part.channels = {"R",         "G",       "B",   "diffuse.R", "diffuse.G", "diffuse.B",
                     "diffuse.A", "depth.Z", "N.X", "N.Y",       "N.Z"};
    const QString file = path("layers.exr");
    QVERIFY(writeFixture(file, part));
    KvFloatImageReader reader(file);
    KvFloatFileInfo info;
    QVERIFY(reader.readInfo(info));
    QStringList names;
    for (const KvFloatLayerInfo& l : info.layers)
        names << l.name;
    // Layers come in the byte order of their names, not in the order given above: the empty name
    // first, then capital N before the lower-case ones.
    QCOMPARE(names, QStringList({"", "N", "depth", "diffuse"}));
    QCOMPARE(info.defaultLayer, 0);
    QCOMPARE(info.layer("diffuse")->channels.size(), 4);
    QVERIFY2(info.listing().contains("depth (part 0): depth.Z half"), qPrintable(info.listing()));

    KvFloatImage image;
    QVERIFY(reader.read(image)); // plain R, G, B: alpha 1 inside the data window
    // The plain layer has no A, and diffuse.A must not be borrowed for it, so alpha is the
    // filled-in 1.
    QString wrong = mismatch(image, part, {0, 1, 2, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(reader.read(image, QStringLiteral("diffuse")));
    wrong = mismatch(image, part, {3, 4, 5, 6});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QCOMPARE(image.layerName(), QStringLiteral("diffuse"));
    QCOMPARE(image.channelNames(),
             QStringList({"diffuse.R", "diffuse.G", "diffuse.B", "diffuse.A"}));
    QVERIFY(reader.read(image, QStringLiteral("depth"))); // one channel: grey
    wrong = mismatch(image, part, {7, 7, 7, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // The names tell which file channel fills each component: the single channel is named three
    // times, and the filled-in alpha has an empty name.
    QCOMPARE(image.channelNames(), QStringList({"depth.Z", "depth.Z", "depth.Z", ""}));
    QVERIFY(reader.read(image, QStringLiteral("N"))); // X, Y, Z as R, G, B
    wrong = mismatch(image, part, {8, 9, 10, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A failed read must not touch the image passed in; it still holds N from the read before.
    QVERIFY(!reader.read(image, QStringLiteral("specular")));
    QCOMPARE(reader.status(), KvFloatReadStatus::NoSuchLayer);
    QCOMPARE(reader.errorString(),
             QStringLiteral("cannot read '%1': no layer 'specular'").arg(file));
    QCOMPARE(image.layerName(), QStringLiteral("N")); // left as it was
}

void TestExrRead::defaultLayerWithoutPlainRgb()
{
    const struct
    {
        std::vector<std::string> channels;
        const char* defaultLayer;
    } cases[] = {
        {{"beauty.R", "beauty.G", "beauty.B", "mask.A"}, "beauty"},
        {{"Y", "beauty.R", "beauty.G", "beauty.B"}, ""},
        {{"A", "Y"}, ""},
    };
    for (const auto& c : cases) {
        FixturePart part;
        part.channels = c.channels;
        const QString file = path("default.exr");
        QVERIFY(writeFixture(file, part));
        KvFloatImageReader reader(file);
        KvFloatImage image;
        QVERIFY(reader.read(image));
        QCOMPARE(image.layerName(), QLatin1String(c.defaultLayer));
    }
    // Y with A: luminance as grey, alpha kept (channels sort as A, Y).
    FixturePart part;
    part.channels = {"A", "Y"};
    QVERIFY(writeFixture(path("ya.exr"), part));
    KvFloatImageReader reader(path("ya.exr"));
    KvFloatImage image;
    QVERIFY(reader.read(image));
    // Index 1 is Y and fills the three colours; index 0 is A and goes to alpha.
    const QString wrong = mismatch(image, part, {1, 1, 1, 0});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Four parts of differing type and layout give one layer each. The expected values depend on a
// channel's index within its own part, so indices start again at 0 for every part below.
void TestExrRead::multiPart()
{
    FixturePart beauty;
    beauty.name = "beauty";
    FixturePart normals;
    normals.name = "normals";
    normals.channels = {"X", "Y", "Z"};
    normals.type = Imf::FLOAT;
    normals.tiled = true;
    FixturePart ids;
    ids.name = "ids";
    ids.channels = {"ids.object"};
    ids.type = Imf::UINT;
    FixturePart lights;
    lights.name = "lights";
    lights.channels = {"key.R", "key.G", "key.B"};
    const QString file = path("parts.exr");
    QVERIFY(writeFixture(file, {beauty, normals, ids, lights}));

    KvFloatImageReader reader(file);
    KvFloatFileInfo info;
    QVERIFY(reader.readInfo(info));
    QCOMPARE(info.parts, 4);
    QCOMPARE(info.layers.size(), 4);
    // The channels of the first two parts have no prefix, so the layer takes the part's name
    // alone.
    QCOMPARE(info.layers[0].name, QStringLiteral("beauty"));
    QCOMPARE(info.layers[1].name, QStringLiteral("normals"));
    QCOMPARE(info.layers[1].part, 1);
    // A prefix that does not start with the part's name is put after it.
    QCOMPARE(info.layers[2].name, QStringLiteral("ids"));
    QCOMPARE(info.layers[3].name, QStringLiteral("lights.key"));
    QCOMPARE(info.defaultLayer, 0);
    KvFloatImage image;
    QVERIFY(reader.read(image));
    QString wrong = mismatch(image, beauty, kRgba);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY2(reader.read(image, QStringLiteral("normals")), qPrintable(reader.errorString()));
    wrong = mismatch(image, normals, {0, 1, 2, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(reader.read(image, QStringLiteral("ids")));
    // A lone uint channel is shown as grey, the same way as depth.Z in a half file.
    wrong = mismatch(image, ids, {0, 0, 0, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(reader.read(image, QStringLiteral("lights.key")));
    // The colours here follow the same pattern as beauty's, both being half parts with indices 0
    // to 2. Alpha tells them apart: stored in beauty, filled in with 1 here.
    wrong = mismatch(image, lights, {0, 1, 2, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The windows are in file coordinates with both corners included: "inside" covers columns 2 to 5
// and rows 1 to 3, that is 4 x 3 pixels. The display window keeps the fixture's default size.
void TestExrRead::dataWindows_data()
{
    QTest::addColumn<Imath::V2i>("origin");
    QTest::addColumn<Imath::V2i>("dataMin");
    QTest::addColumn<Imath::V2i>("dataMax");
    QTest::newRow("inside") << Imath::V2i(0, 0) << Imath::V2i(2, 1) << Imath::V2i(5, 3);
    QTest::newRow("over the top left")
        << Imath::V2i(0, 0) << Imath::V2i(-3, -2) << Imath::V2i(4, 3);
    QTest::newRow("wider and taller") << Imath::V2i(0, 0) << Imath::V2i(-2, -4) << Imath::V2i(9, 8);
    QTest::newRow("right of it") << Imath::V2i(0, 0) << Imath::V2i(10, 1) << Imath::V2i(12, 3);
    QTest::newRow("display moved, data inside")
        << Imath::V2i(100, -50) << Imath::V2i(101, -49) << Imath::V2i(104, -47);
    // Relative to the display corner this data runs from (-2, 2) to (3, 10): two columns are cut
    // off at the left, and the rows above it stay empty.
    QTest::newRow("display moved, data across")
        << Imath::V2i(100, -50) << Imath::V2i(98, -48) << Imath::V2i(103, -40);
}

void TestExrRead::dataWindows()
{
    QFETCH(Imath::V2i, origin);
    QFETCH(Imath::V2i, dataMin);
    QFETCH(Imath::V2i, dataMax);
    FixturePart part;
    part.origin = origin;
    part.data = Imath::Box2i(dataMin, dataMax);
    const QString file = path("windows.exr");
    QVERIFY(writeFixture(file, part));
    KvFloatImageReader reader(file);
    KvFloatImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    // The image must keep the display window's size whatever the data window is, with stored
    // pixels beyond it dropped and pixels without data at 0, alpha included.
    const QString wrong = mismatch(image, part, kRgba);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestExrRead::luminanceFiles()
{
    // Luminance and chroma, rebuilt as RGB by OpenEXR: close, not exact.
    const int w = 8, h = 6;
    // One colour everywhere keeps the test simple: chroma is stored at half resolution and
    // filtered, which would blur edges between colours but leaves a flat area nearly unchanged.
    std::vector<Imf::Rgba> pixels(size_t(w) * h, Imf::Rgba(0.5f, 0.25f, 0.125f, 0.75f));
    const QString file = path("yca.exr");
    {
        Imf::RgbaOutputFile out(QFile::encodeName(file).constData(), w, h, Imf::WRITE_YCA);
        // These strides count pixels, not bytes, unlike those of an Imf::Slice.
        out.setFrameBuffer(pixels.data(), 1, w);
        out.writePixels(h);
    }
    KvFloatImageReader reader(file);
    KvFloatImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    QCOMPARE(image.width(), w);
    const float* p = image.constPixel(3, 2);
    QVERIFY2(qAbs(p[0] - 0.5f) < 0.01f && qAbs(p[1] - 0.25f) < 0.01f && qAbs(p[2] - 0.125f) < 0.01f,
             qPrintable(QStringLiteral("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
    // Alpha is stored in its own channel at full resolution, and 0.75 is exact as a half, so no
    // tolerance is needed.
    QCOMPARE(p[3], 0.75f);

    // Luminance alone is grey.
    FixturePart grey;
    grey.channels = {"Y"};
    QVERIFY(writeFixture(path("y.exr"), grey));
    KvFloatImageReader greyReader(path("y.exr"));
    QVERIFY(greyReader.read(image));
    // With no chroma channels the single Y is copied to the three colours and must match exactly,
    // unlike the file above.
    const QString wrong = mismatch(image, grey, {0, 0, 0, -2});
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_GUILESS_MAIN(TestExrRead)
#include "tst_exrread.moc"
