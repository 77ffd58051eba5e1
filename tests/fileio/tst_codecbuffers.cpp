// A thread that keeps its codec buffers codes frame after frame into the
// same memory, and every file and image comes out exactly as with fresh
// buffers: a buffer left holding a larger or different image's bytes
// changes nothing.
#include "fileio/codecbuffers.h"
#include "fileio/imagefilewrite.h"
#include "fileio/pngdecoder.h"
#include "tests/common/noiseimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

#include <thread>

namespace {

QByteArray encode(const QImage& image, int compression)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    KvImageWriteOptions options;
    options.pngCompression = compression;
    QString reason;
    return kvWriteImage(buffer, image, "png", options, reason) ? bytes : QByteArray();
}

QImage decodeFromDevice(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image;
    return kvDecodePlainPng(buffer, image) ? image : QImage();
}

// Frames of every kind the codec takes, the largest first so that each
// later one finds buffers holding older, larger bytes.
QVector<QImage> frames()
{
    QImage grey = noiseImage(33, 17, 3).convertToFormat(QImage::Format_Grayscale8);
    QImage alpha = noiseImage(64, 50, 5).convertToFormat(QImage::Format_ARGB32);
    alpha.setPixel(3, 4, qRgba(10, 20, 30, 0));
    QImage flat(120, 80, QImage::Format_RGB32);
    flat.fill(qRgb(200, 100, 50));
    return {noiseImage(300, 200), alpha, grey, flat, noiseImage(1, 1, 9)};
}

} // namespace

class TestCodecBuffers : public QObject
{
    Q_OBJECT
private slots:
    void keptBuffersGiveTheSameFilesAndImages();
    void keptOnlyWhileTheKeeperLives();
    void aHeldImageIsNeverWrittenOver();
    void keptImagesAreTakenAgainOnceLetGo();
};

void TestCodecBuffers::keptBuffersGiveTheSameFilesAndImages()
{
    const QVector<QImage> images = frames();
    QVector<QByteArray> fresh;
    for (const QImage& image : images)
        fresh << encode(image, 4) << encode(image, 0);

    KvKeptCodecBuffers kept;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < images.size(); ++i) {
            const QString name = QStringLiteral("image %1, round %2").arg(i).arg(round);
            const QByteArray file = encode(images[i], 4);
            QVERIFY2(file == fresh[2 * i], qPrintable(name));
            QVERIFY2(encode(images[i], 0) == fresh[2 * i + 1], qPrintable(name));
            QImage qt;
            QVERIFY(qt.loadFromData(file, "png"));
            const QImage ours = decodeFromDevice(file);
            QVERIFY2(ours == qt && ours.format() == qt.format(), qPrintable(name));
        }
    }
}

void TestCodecBuffers::keptOnlyWhileTheKeeperLives()
{
    const QImage image = noiseImage(300, 200);
    const QByteArray file = encode(image, 4);
    // A thread without a keeper holds nothing after a call.
    std::thread([&] {
        QVERIFY(!decodeFromDevice(file).isNull());
        KvKeptCodecBuffers kept;
        QCOMPARE(kept.heldBytes(), size_t(0));
    }).join();

    KvKeptCodecBuffers kept;
    QVERIFY(!decodeFromDevice(file).isNull());
    QVERIFY(!encode(image, 4).isEmpty());
    const size_t held = kept.heldBytes();
    // At least the file and its rows, and no more once a like frame follows.
    QVERIFY(held >= size_t(file.size()) + size_t(300 * 3 + 1) * 200);
    QVERIFY(!decodeFromDevice(file).isNull());
    QVERIFY(!encode(image, 4).isEmpty());
    QCOMPARE(kept.heldBytes(), held);
    {
        KvKeptCodecBuffers nested;
        QCOMPARE(nested.heldBytes(), held);
    }
    QCOMPARE(kept.heldBytes(), held); // a nested keeper leaves them be
}

void TestCodecBuffers::aHeldImageIsNeverWrittenOver()
{
    const QImage a = noiseImage(200, 100, 1);
    const QImage b = noiseImage(200, 100, 2);
    QImage first;
    {
        KvKeptCodecBuffers kept;
        first = decodeFromDevice(encode(a, 4));
        // A second layer's file, read while the first image is held.
        const QImage second = decodeFromDevice(encode(b, 4));
        QCOMPARE(second, b);
        QCOMPARE(first, a);
        // Written to, the held image keeps the kept buffer to itself.
        first.setPixel(0, 0, qRgb(1, 2, 3));
        QCOMPARE(decodeFromDevice(encode(b, 4)), b);
        QCOMPARE(first.pixel(1, 0), a.pixel(1, 0));
    }
    // It outlives the keeper and its thread's buffers.
    QCOMPARE(first.pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(first.copy(1, 0, 199, 100), a.copy(1, 0, 199, 100));
}

void TestCodecBuffers::keptImagesAreTakenAgainOnceLetGo()
{
    QVERIFY(!KvCodecBuffers::keptOnThisThread());
    KvKeptCodecBuffers kept;
    QVERIFY(KvCodecBuffers::keptOnThisThread());
    const QImage b = noiseImage(200, 100, 2);
    // More images at once than a thread keeps (a frame's layers, their
    // adjusted images and the result): each has pixels of its own, and an
    // encoder's rows never land on one that is held.
    std::vector<QImage> held;
    for (int i = 0; i < 7; ++i) {
        held.push_back(KvCodecBuffers::image(64, 40 + i, QImage::Format_RGB32));
        QVERIFY(!held.back().isNull());
        held.back().fill(qRgb(i, 2 * i, 3 * i));
    }
    QCOMPARE(decodeFromDevice(encode(b, 4)), b);
    for (int i = 0; i < 7; ++i) {
        const QImage& image = held[size_t(i)];
        QCOMPARE(image.pixel(0, 0), qRgb(i, 2 * i, 3 * i));
        QCOMPARE(image.pixel(63, image.height() - 1), qRgb(i, 2 * i, 3 * i));
    }
    held.clear();
    // Let go, the same buffers serve frame after frame: nothing more is kept.
    const auto frame = [&] {
        QImage source = decodeFromDevice(encode(b, 4));
        QImage adjusted = KvCodecBuffers::image(200, 100, QImage::Format_RGB32);
        QVERIFY(adjusted.constBits() != source.constBits());
        QCOMPARE(source, b);
    };
    frame();
    const size_t bytes = kept.heldBytes();
    for (int f = 0; f < 3; ++f)
        frame();
    QCOMPARE(kept.heldBytes(), bytes);
}

QTEST_GUILESS_MAIN(TestCodecBuffers)
#include "tst_codecbuffers.moc"
