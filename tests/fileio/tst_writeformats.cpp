// Every format Qt can write here, written through the safe writer: the file
// holds the very bytes our writer gives on a plain buffer, and reads
// back to the same pixels. Also the temporary name at the name-length limit.
#include "fileio/imagefilewrite.h"
#include "fileio/safefilewriter.h"
#include "tests/common/noiseimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the format's writer makes of `image` on a device that is surely
// faithful.
QByteArray bufferBytes(const QImage& image, const QByteArray& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    return kvWriteImage(buffer, image, format, KvImageWriteOptions(), reason) ? bytes
                                                                              : QByteArray();
}

QImage decoded(QByteArray bytes, const QByteArray& format)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestWriteFormats : public QObject
{
    Q_OBJECT

private slots:
    void everyWritableFormatRoundTrips_data();
    void everyWritableFormatRoundTrips();
    void iconsLargerThanTheirFormatAreRefused();
    void longNamesAreWritten_data();
    void longNamesAreWritten();

private:
    QTemporaryDir m_dir;
};

void TestWriteFormats::everyWritableFormatRoundTrips_data()
{
    QTest::addColumn<QByteArray>("format");
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        QTest::newRow(format.constData()) << format;
}

void TestWriteFormats::everyWritableFormatRoundTrips()
{
    QFETCH(QByteArray, format);
    // Small enough for every format's size limit (ICO, CUR), odd sides.
    const QImage image = noiseImage(61, 37).convertToFormat(QImage::Format_ARGB32);
    const QByteArray expected = bufferBytes(image, format);
    if (expected.isEmpty())
        QSKIP("the format's writer refuses this image on a plain buffer too");

    const QString path = m_dir.filePath(QStringLiteral("out.") + QString::fromLatin1(format));
    QString error;
    QVERIFY2(kvWriteImageFile(path, image, format, -1, &error), qPrintable(error));
    const QByteArray written = fileBytes(path);
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);

    // An independent read of the file gives what the buffer's bytes give.
    QImageReader reader(path, format);
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(back, decoded(expected, format));
}

void TestWriteFormats::iconsLargerThanTheirFormatAreRefused()
{
    const QString path = m_dir.filePath(QStringLiteral("big.ico"));
    QString error;
    QVERIFY(!kvWriteImageFile(path, noiseImage(300, 20), "ico", -1, &error));
    QCOMPARE(error,
             QStringLiteral("cannot write '%1': an icon can be at most 256 x 256 pixels; "
                            "the image is 300 x 20")
                 .arg(path));
    QVERIFY(!QFile::exists(path));
    QVERIFY2(kvWriteImageFile(path, noiseImage(256, 256), "ico", -1, &error), qPrintable(error));
}

void TestWriteFormats::longNamesAreWritten_data()
{
    QTest::addColumn<int>("length");
    for (int length : {1, 200, 247, 248, 251, 255})
        QTest::newRow(qPrintable(QString::number(length))) << length;
}

void TestWriteFormats::longNamesAreWritten()
{
    QFETCH(int, length);
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".png");
    QTemporaryDir dir;
    const QString path = dir.filePath(name.right(length));
    QString error;
    QVERIFY2(KvSafeFileWriter::writeFile(path, QByteArray("bytes"), &error), qPrintable(error));
    QCOMPARE(fileBytes(path), QByteArray("bytes"));
    // The temporary file was renamed away, whatever its shortened name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_GUILESS_MAIN(TestWriteFormats)
#include "tst_writeformats.moc"
