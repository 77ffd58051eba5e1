// Writing EXR files: layers and pixel types read back as written, the
// channels named as the images say, and failures that leave the target as
// it was.
#include "floatimage/exrwriter.h"
#include "floatimage/floatimagereader.h"

#include <QtTest>

#include <ImfChannelList.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>

Q_DECLARE_METATYPE(KvFloatPixelType)

namespace {

// Values every pixel type holds: steps of 1 for uint, 1/16 for the others.
KvFloatImage patterned(int w, int h, float offset, float step = 0.0625f)
{
    // A component is offset + c + step * (x + 2y). With offset 1 and step 1/16, component 2 at (4,
    // 3) is 1 + 2 + 10/16 = 3.625, which a half holds exactly.
    KvFloatImage image;
    image.allocate(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float* p = image.pixel(x, y);
            for (int c = 0; c < 4; ++c)
                p[c] = offset + float(c) + step * float(x + 2 * y);
        }
    }
    return image;
}

QByteArray pixelBytes(const KvFloatImage& image)
{
    // One block from the first scan line, so the rows must lie one after another in memory.
    // Comparing these bytes is a bit-for-bit check.
    return QByteArray(reinterpret_cast<const char*>(image.constScanLine(0)),
                      int(image.byteCount()));
}

QStringList channelsOf(const QString& path)
{
    // Opens the file with OpenEXR itself, so a naming mistake shared by our writer and reader
    // would still show. Channels come out in name order.
    Imf::InputFile file(QFile::encodeName(path).constData());
    QStringList names;
    for (auto c = file.header().channels().begin(); c != file.header().channels().end(); ++c)
        names << QString::fromLatin1(c.name()) + ":" + QString::number(int(c.channel().type));
    return names;
}

} // namespace

class TestExrWrite : public QObject
{
    Q_OBJECT

private slots:
    void layersReadBackAsWritten_data();
    void layersReadBackAsWritten();
    void failuresLeaveTheTarget();

private:
    QTemporaryDir m_dir;
};

void TestExrWrite::layersReadBackAsWritten_data()
{
    QTest::addColumn<KvFloatPixelType>("type");
    QTest::newRow("half") << KvFloatPixelType::Half;
    QTest::newRow("float") << KvFloatPixelType::Float;
    QTest::newRow("uint") << KvFloatPixelType::Uint;
}

void TestExrWrite::layersReadBackAsWritten()
{
    QFETCH(KvFloatPixelType, type);
    const QString file = m_dir.filePath(QStringLiteral("layers.exr"));
    // A uint channel cannot hold sixteenths, so its pattern moves in whole steps.
    const float step = type == KvFloatPixelType::Uint ? 1.0f : 0.0625f;
    const KvFloatImage beauty = patterned(9, 7, 1.0f, step);
    KvFloatImage diffuse = patterned(9, 7, 5.0f, step);
    // The empty fourth name means that component is not stored. Its values are lost on purpose,
    // and reading the layer back gives alpha 1.
    diffuse.setChannelNames({"diffuse.R", "diffuse.G", "diffuse.B", ""}); // no alpha of its own
    KvFloatImage depth = patterned(9, 7, 11.0f, step);
    // The same name three times within one image is a grey layer and gives a single channel, here
    // depth.Z.
    depth.setChannelNames({"Z", "Z", "Z", ""});
    KvExrWriter writer(file);
    writer.setPixelType(type);
    QVERIFY2(writer.write({{QString(), &beauty}, {"diffuse", &diffuse}, {"depth", &depth}}),
             qPrintable(writer.errorString()));
    QVERIFY(writer.errorString().isEmpty());

    // The numbers of Imf::PixelType: UINT 0, HALF 1, FLOAT 2.
    const int t = type == KvFloatPixelType::Uint ? 0 : type == KvFloatPixelType::Half ? 1 : 2;
    QStringList expected;
    // In byte order, capitals first. "Z" gains its layer's prefix, while "diffuse.R" already has
    // it and does not get it twice.
    for (const char* name : {"A", "B", "G", "R", "depth.Z", "diffuse.B", "diffuse.G", "diffuse.R"})
        expected << QString::fromLatin1(name) + ":" + QString::number(t);
    QCOMPARE(channelsOf(file), expected);

    KvFloatImageReader reader(file);
    KvFloatImage image;
    QVERIFY(reader.read(image));
    QCOMPARE(pixelBytes(image), pixelBytes(beauty));
    QVERIFY(reader.read(image, QStringLiteral("diffuse")));
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            const float* got = image.constPixel(x, y);
            const float* want = diffuse.constPixel(x, y);
            QVERIFY(got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && got[3] == 1.0f);
        }
    }
    QVERIFY(reader.read(image, QStringLiteral("depth")));
    // Blue was written from the first component: for half at (4, 3) that is 11 + 10/16 = 11.625,
    // not the 13.625 that the source holds in blue.
    QCOMPARE(image.constPixel(4, 3)[2], depth.constPixel(4, 3)[0]);
}

void TestExrWrite::failuresLeaveTheTarget()
{
    // A directory of its own, so that the listing at the end shows only what this test left
    // behind.
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.exr"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("what was there");
    old.close();
    const KvFloatImage a = patterned(4, 4, 0.0f);
    const KvFloatImage b = patterned(5, 4, 0.0f);
    const KvFloatImage none;
    // One refusal per row: sizes that differ, a channel name repeated across layers, a null image
    // and an empty list. The path in the message is the target's.
    const struct
    {
        QList<KvExrLayerOut> layers;
        const char* reason;
    } cases[] = {
        {{{QString(), &a}, {"b", &b}}, "the layers differ in size"},
        {{{"x", &a}, {"x", &a}}, "channel 'x.R' is given twice"},
        {{{QString(), &none}}, "no image for layer ''"},
        {{}, "no layers to write"},
    };
    for (const auto& c : cases) {
        KvExrWriter writer(file);
        QVERIFY(!writer.write(c.layers));
        QCOMPARE(writer.errorString(),
                 QStringLiteral("cannot write '%1': %2").arg(file, QLatin1String(c.reason)));
    }
    // The target is a folder, which a file cannot replace. Only the start of the message is
    // compared.
    KvExrWriter intoFolder(dir.path());
    QVERIFY(!intoFolder.write(a));
    QVERIFY2(
        intoFolder.errorString().startsWith(QStringLiteral("cannot write '%1': ").arg(dir.path())),
        qPrintable(intoFolder.errorString()));
    // Checked after the failed writes, so the old content must have survived each of them. The
    // file is closed again before the next write because Windows does not let an open file be
    // replaced.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("what was there"));
    old.close();

    // A successful write replaces the file whole and leaves no temporary.
    KvExrWriter writer(file);
    QVERIFY(writer.write(a));
    // Hidden files are listed too, so a leftover temporary with a leading dot would be seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.exr"}));
}

QTEST_GUILESS_MAIN(TestExrWrite)
#include "tst_exrwrite.moc"
