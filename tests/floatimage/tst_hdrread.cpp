// Reading Radiance HDR files: flat and run-length scan lines, the scan
// orders, and the errors of damaged, cut and unsupported files.
#include "floatimage/floatimagereader.h"
#include "tests/floatimage/hdrfixtures.h"

#include <QtTest>

// Builds small HDR files in memory with hdrFile, reads them back through KvFloatImageReader and
// compares each pixel with the value worked out from the bytes hdrPixel gives for scan line i,
// position j. expectedPixel and mismatch serve both the row-kind and the scan-order tests, which
// differ in how (i, j) is turned into (x, y). The error test takes whole files as data rows and
// checks the status together with the full message.
Q_DECLARE_METATYPE(HdrRows)

namespace {

// The old run-length rows repeat pixels, so the expected pixel at j is the
// one the marker stands for.
QByteArray expectedPixel(int i, int j, HdrRows rows)
{
    // Odd positions from 3 on show their left neighbour: j = 3 expects pixel 2, j = 5 expects
    // pixel 4. Position 1 is left out, so pixels 0 and 1 are both expected as themselves.
    if (rows == HdrRows::OldRunLength && j % 2 == 1 && j > 1)
        return hdrPixel(i, j - 1);
    return hdrPixel(i, j);
}

// Returns an empty string when the pixel matches, so callers can pass the text on as the failure
// message. (i, j) picks the expected bytes and (x, y) the place in the image; the two differ once
// a scan order is flipped or turned.
QString mismatch(const KvFloatImage& image, int i, int j, int x, int y, HdrRows rows)
{
    const QByteArray e = expectedPixel(i, j, rows);
    const float* p = image.constPixel(x, y);
    for (int c = 0; c < 3; ++c) {
        // The three colours share the exponent byte e[3]. The casts to uchar matter because plain
        // char may be signed, and a byte such as 200 would otherwise arrive as -56. The comparison
        // is exact, with no tolerance.
        const float want = hdrValue(uchar(e[c]), uchar(e[3]));
        if (p[c] != want)
            return QStringLiteral("(%1, %2)[%3] is %4, not %5")
                .arg(x)
                .arg(y)
                .arg(c)
                .arg(p[c])
                .arg(want);
    }
    return p[3] == 1.0f ? QString() : QStringLiteral("alpha is not 1");
}

} // namespace

class TestHdrRead : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot ending in _data first and then the slot of the same name once per
    // row, so the two names have to stay paired.
    void rowKinds_data();
    void rowKinds();
    void scanOrders_data();
    void scanOrders();
    void errors_data();
    void errors();
};

void TestHdrRead::rowKinds_data()
{
    QTest::addColumn<HdrRows>("rows");
    QTest::newRow("flat") << HdrRows::Flat;
    QTest::newRow("run-length") << HdrRows::RunLength;
    QTest::newRow("old run-length") << HdrRows::OldRunLength;
}

void TestHdrRead::rowKinds()
{
    QFETCH(HdrRows, rows);
    const QByteArray bytes = hdrFile(6, 40, rows);
    KvFloatImageReader reader(bytes, QStringLiteral("rows.hdr"));
    KvFloatFileInfo info;
    // Asking for the info first and then reading with the same reader also checks that readInfo
    // does not use up the data.
    QVERIFY(reader.readInfo(info));
    QCOMPARE(info.format, QStringLiteral("HDR"));
    QCOMPARE(info.size, QSize(40, 6));
    KvFloatImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    QCOMPARE(QSize(image.width(), image.height()), QSize(40, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The file is built without a resolution argument, and its lines are expected top down
            // and left to right, so i is y and j is x.
            const QString wrong = mismatch(image, y, x, x, y, rows);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
    // The file carries no alpha, so the fourth name is empty while mismatch still expects 1 in
    // that channel.
    QCOMPARE(image.channelNames(), QStringList({"R", "G", "B", ""}));
}

void TestHdrRead::scanOrders_data()
{
    QTest::addColumn<QByteArray>("resolution");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("mapping"); // how (i, j) lands on (x, y)
    // The first axis of the resolution counts scan lines and the second counts pixels along one.
    // "-Y 5 +X 12" is 5 rows of 12, while "+X 5 -Y 12" is 5 columns of 12 and gives an image 5
    // wide and 12 high.
    QTest::newRow("-Y +X") << QByteArray("-Y 5 +X 12") << QSize(12, 5) << "x=j y=i";
    QTest::newRow("+Y +X") << QByteArray("+Y 5 +X 12") << QSize(12, 5) << "x=j y=H-1-i";
    QTest::newRow("-Y -X") << QByteArray("-Y 5 -X 12") << QSize(12, 5) << "x=W-1-j y=i";
    QTest::newRow("+X -Y") << QByteArray("+X 5 -Y 12") << QSize(5, 12) << "x=i y=j";
    QTest::newRow("-X +Y") << QByteArray("-X 5 +Y 12") << QSize(5, 12) << "x=W-1-i y=H-1-j";
}

void TestHdrRead::scanOrders()
{
    QFETCH(QByteArray, resolution);
    QFETCH(QSize, size);
    QFETCH(QString, mapping);
    // With X first a scan line is a column, so the line count comes from the width and the line
    // length from the height.
    const bool columns = resolution.startsWith("+X") || resolution.startsWith("-X");
    const int lines = columns ? size.width() : size.height();
    const int length = columns ? size.height() : size.width();
    KvFloatImageReader reader(hdrFile(lines, length, HdrRows::RunLength, resolution),
                              QStringLiteral("order.hdr"));
    KvFloatImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    QCOMPARE(QSize(image.width(), image.height()), size);
    const int w = size.width(), h = size.height();
    for (int i = 0; i < lines; ++i) {
        for (int j = 0; j < length; ++j) {
            int x = 0, y = 0;
            if (mapping == "x=j y=i") {
                x = j;
                y = i;
            } else if (mapping == "x=j y=H-1-i") {
                x = j;
                y = h - 1 - i;
            } else if (mapping == "x=W-1-j y=i") {
                x = w - 1 - j;
                y = i;
            } else if (mapping == "x=i y=j") {
                x = i;
                y = j;
            } else {
                // Left for "-X +Y", where both axes are flipped: in the 5 x 12 image, (i, j) = (0,
                // 0) lands on (4, 11). A new mapping text needs its own branch above, or it would
                // be checked as this one.
                x = w - 1 - i;
                y = h - 1 - j;
            }
            const QString wrong = mismatch(image, i, j, x, y, HdrRows::RunLength);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

void TestHdrRead::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    const int damaged = int(KvFloatReadStatus::Damaged);
    const QByteArray rle = hdrFile(4, 30, HdrRows::RunLength);
    QTest::newRow("cut in the pixels")
        << rle.left(rle.size() - 10) << damaged << QStringLiteral("the file ends early");
    // 4 x 30 flat pixels of four bytes take 480 bytes, so 200 bytes cannot hold them.
    QTest::newRow("cut flat") << hdrFile(4, 30, HdrRows::Flat).left(200) << damaged
                              << QStringLiteral("the file ends early");
    // The second scan line's first count made zero.
    QByteArray zeroCount = rle;
    // A scan line starts with 02 02 and its length in two bytes, here 00 1e for 30. Searching from
    // just past the first 1e skips the first line's marker. The explicit 4 is needed because the
    // marker contains a zero byte, which would end a plain C string.
    const int second = zeroCount.indexOf(QByteArray("\x02\x02\x00\x1e", 4),
                                         zeroCount.indexOf('\x1e') + 1);
    // The first count follows the four marker bytes. Scan lines are numbered from 0 in the
    // message, so the second one is reported as 1.
    zeroCount[second + 4] = 0;
    QTest::newRow("count of zero")
        << zeroCount << damaged << QStringLiteral("damaged data in scan line 1");
    QTest::newRow("no resolution line") << QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n")
                                        << damaged << QStringLiteral("damaged header");
    QTest::newRow("bad resolution")
        << QByteArray("#?RADIANCE\n\n-Y 4 -Y 30\n") << damaged << QStringLiteral("damaged header");
    QTest::newRow("xyze") << QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_xyze\n\n-Y 1 +X 1\nabcd")
                          << int(KvFloatReadStatus::Unsupported)
                          << QStringLiteral("pixels in a format other than RGBE");
    // No pixels follow the header, so the size has to be refused before the missing data is
    // noticed; otherwise the status would be Damaged. The message gives the width first, although
    // the file names the height first.
    QTest::newRow("over the limit")
        << QByteArray("#?RADIANCE\n\n-Y 70000 +X 20\n") << int(KvFloatReadStatus::TooLarge)
        << QStringLiteral("the image is 20 x 70000 pixels, more than the limit of 16384 x 16384");
    QTest::newRow("far fewer bytes than scan lines")
        << QByteArray("#?RADIANCE\n\n-Y 2000 +X 2000\n") + QByteArray(64, '\x40') << damaged
        << QStringLiteral("the file ends early");
    QTest::newRow("endless header line") << QByteArray("#?RADIANCE\n") + QByteArray(10000, 'x')
                                         << damaged << QStringLiteral("damaged header");
}

void TestHdrRead::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, reason);
    KvFloatImageReader reader(bytes, QStringLiteral("bad.hdr"));
    KvFloatImage image;
    QVERIFY(!reader.read(image));
    QCOMPARE(reader.errorString(), QStringLiteral("cannot read 'bad.hdr': %1").arg(reason));
    QCOMPARE(int(reader.status()), status);
}

QTEST_GUILESS_MAIN(TestHdrRead)
#include "tst_hdrread.moc"
