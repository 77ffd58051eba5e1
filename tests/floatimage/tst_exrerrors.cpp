// EXR files the reader refuses, each with its clear reason: cut short,
// damaged data or headers, tables that cannot fit, sizes over the limit;
// and OpenEXR's threads following ours.
#include "engine/parallelrows.h"
#include "floatimage/floatimagereader.h"
#include "tests/floatimage/exrfixtures.h"

#include <QtTest>

#include <ImfDeepFrameBuffer.h>
#include <ImfDeepScanLineOutputFile.h>
#include <ImfThreading.h>

namespace {

// A deep file: one depth sample in every pixel.
QByteArray deepFile(const QString& path)
{
    const int w = 6, h = 4;
    Imf::Header header(w, h);
    header.setType(Imf::DEEPSCANLINE);
    header.compression() = Imf::ZIPS_COMPRESSION;
    header.channels().insert("Z", Imf::Channel(Imf::FLOAT));
    std::vector<unsigned> counts(size_t(w) * h, 1);
    // A deep slice is reached through pointers: `samples` holds one pointer per pixel into
    // `depths`, and `counts` says how many floats lie behind it. These vectors must outlive
    // writePixels, which reads through them.
    std::vector<float> depths(size_t(w) * h, 2.5f);
    std::vector<float*> samples(size_t(w) * h);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = &depths[i];
    {
        // The inner block destroys the writer before the bytes are read back; OpenEXR fills in the
        // chunk offset table when the output file is destroyed.
        Imf::DeepScanLineOutputFile out(QFile::encodeName(path).constData(), header);
        Imf::DeepFrameBuffer frameBuffer;
        frameBuffer.insertSampleCountSlice(Imf::Slice(Imf::UINT,
                                                      reinterpret_cast<char*>(counts.data()),
                                                      sizeof(unsigned), sizeof(unsigned) * w));
        // Strides are in bytes: one pointer to the next pixel, w pointers to the next row, one
        // float between samples of the same pixel.
        frameBuffer.insert("Z",
                           Imf::DeepSlice(Imf::FLOAT, reinterpret_cast<char*>(samples.data()),
                                          sizeof(float*), sizeof(float*) * w, sizeof(float)));
        out.setFrameBuffer(frameBuffer);
        out.writePixels(h);
    }
    return fileBytes(path);
}

} // namespace

// errors_data builds each refused file as bytes in memory; errors() runs once per row, puts those
// bytes on disk and reads them back through the path, so the path appears in the message.
class TestExrErrors : public QObject
{
    Q_OBJECT

private slots:
    void errors_data();
    void errors();
    void threadsFollowOurs();

private:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestExrErrors::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("limit");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    FixturePart part;
    part.width = 64;
    part.height = 40; // three chunks of 16 rows
    QVERIFY(writeFixture(path("whole.exr"), part));
    const QByteArray whole = fileBytes(path("whole.exr"));
    const QSize big(1000, 1000);
    // The status travels as an int, so the enum needs no metatype declaration for the test table.
    const int damaged = int(KvFloatReadStatus::Damaged);
    QTest::newRow("cut in the last chunk") << whole.left(whole.size() - 40) << big << damaged
                                           << QStringLiteral("the file ends early in part 0");
    // Ten bytes, 57 to 30 before the end, are changed in place. The length stays the same, so the
    // reader must report damage rather than an early end.
    QByteArray flipped = whole;
    for (int i = 30; i < 60; i += 3)
        flipped[flipped.size() - i] = char(flipped[flipped.size() - i] ^ 0x5A);
    QTest::newRow("damaged compressed data")
        << flipped << big << damaged << QStringLiteral("damaged data in part 0");
    // Forty bytes end inside the header, before any part is known, so the reason names no part.
    QTest::newRow("cut in the header")
        << whole.left(40) << big << damaged << QStringLiteral("the file ends early");
    // The compression attribute's value byte: no such method.
    QByteArray header = whole;
    const QByteArray compression("compression\0compression\0", 24);
    // An EXR attribute is its name, its type, a 4-byte size and then the value. Both strings with
    // their nulls make 24 bytes, and the 4 skips the size to land on the value.
    header[header.indexOf(compression) + compression.size() + 4] = char(0x33);
    QTest::newRow("damaged header")
        << header << big << damaged << QStringLiteral("damaged header in part 0");
    // A tiled file whose data window grew: its tile table cannot be in it.
    FixturePart tiled = part;
    tiled.tiled = true;
    QVERIFY(writeFixture(path("tiled.exr"), tiled));
    QByteArray grown = fileBytes(path("tiled.exr"));
    const QByteArray dataWindow("dataWindow\0box2i\0", 17);
    // Past the 17 bytes of name and type come the 4-byte size and the window's minimum (two 4-byte
    // integers); the maximum is the next 8 bytes.
    const int maxAt = grown.indexOf(dataWindow) + dataWindow.size() + 4 + 8;
    // 900 is below the 1000 of `big`, so the refusal comes from the table's size and not from the
    // limit.
    const qint32 far[2] = {900, 900};
    grown.replace(maxAt, 8, QByteArray(reinterpret_cast<const char*>(far), 8));
    QTest::newRow("tile table beyond the end")
        << grown << big << damaged << QStringLiteral("the file ends early in part 0");
    QByteArray hugeAttribute = whole;
    const QByteArray channels("channels\0chlist\0", 16);
    const quint32 huge = 0x7FFFFFF0u;
    // No 4 is added here: the size field itself is overwritten. The value still fits a signed
    // 32-bit integer, so it is refused for its length, not for being negative.
    hugeAttribute.replace(hugeAttribute.indexOf(channels) + channels.size(), 4,
                          QByteArray(reinterpret_cast<const char*>(&huge), 4));
    QTest::newRow("attribute larger than the file")
        << hugeAttribute << big << damaged << QStringLiteral("the file ends early");
    QTest::newRow("deep data") << deepFile(path("deep.exr")) << big
                               << int(KvFloatReadStatus::Unsupported)
                               << QStringLiteral("part 0 holds deep data, which cannot be shown");
    QTest::newRow("not an image") << QByteArray("just text, not pixels") << big << damaged
                                  << QStringLiteral("not an EXR or Radiance HDR file");
    // The width is one pixel over while the height is well within, so one side alone is enough for
    // a refusal.
    QTest::newRow("over the limit")
        << whole << QSize(63, 1000) << int(KvFloatReadStatus::TooLarge)
        << QStringLiteral("the image is 64 x 40 pixels, more than the limit of 63 x 1000");
}

void TestExrErrors::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, limit);
    QFETCH(int, status);
    QFETCH(QString, reason);
    const QString file = path("bad.exr");
    QFile out(file);
    // The rows share one file name, so Truncate is needed to drop the tail of a longer file from
    // the row before.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    KvFloatImageReader reader(file);
    reader.setMaxSize(limit);
    KvFloatImage image;
    QVERIFY(!reader.read(image));
    QVERIFY(image.isNull());
    QCOMPARE(reader.errorString(), QStringLiteral("cannot read '%1': %2").arg(file, reason));
    QCOMPARE(int(reader.status()), status);
}

void TestExrErrors::threadsFollowOurs()
{
    QVERIFY(writeFixture(path("threads.exr"), FixturePart()));
    KvFloatImage image;
    // The counts go down and up again, so a pool that only grows would fail. One thread of ours
    // means 0 in OpenEXR, whose work then runs on the calling thread.
    for (int n : {3, 1, 5}) {
        setThreadCount(n);
        KvFloatImageReader reader(path("threads.exr"));
        QVERIFY(reader.read(image));
        QCOMPARE(Imf::globalThreadCount(), n == 1 ? 0 : n);
    }
    setThreadCount(0);
    KvFloatImageReader missing(path("missing.exr"));
    QVERIFY(!missing.read(image));
    QCOMPARE(missing.status(), KvFloatReadStatus::Unreadable);
    // Only the start is compared, as the text after the colon is not fixed by this test.
    QVERIFY(missing.errorString().startsWith(
        QStringLiteral("cannot read '%1': ").arg(path("missing.exr"))));
}

QTEST_GUILESS_MAIN(TestExrErrors)
#include "tst_exrerrors.moc"
