// Rows split over threads: every kernel gives the same words on any number
// of threads, and the bands cover every row once.
#include "engine/parallelrows.h"
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"
#include "tests/common/imagewords.h"
#include "tests/common/threadcounts.h"
#include "tests/imaging/imagingchecks.h"

#include <QColorSpace>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>

using Words = QVector<quint32>;

// Runs each kernel on different thread counts and compares the bytes, then checks parallelRows()
// itself. The data function packs a kernel and its source image into one callable without
// arguments, so the test needs to know nothing about what it runs. Kernels that write into their
// image go through inPlace(), which hands them a new copy each time.
class TestRowBands : public QObject
{
    Q_OBJECT

private slots:
    void sameResultOnAnyThreadCount_data();
    void sameResultOnAnyThreadCount();
    void bandsCoverEveryRowOnce();
};

using ImageKernel = std::function<QByteArray(const QImage&)>;
using KernelRun = std::function<QByteArray()>;
// QtTest stores table columns by metatype, so addColumn and QFETCH need the callable registered.
Q_DECLARE_METATYPE(KernelRun)

namespace {

// A kernel run in place on a copy of the image.
ImageKernel inPlace(const std::function<void(QImage&)>& stage)
{
    // The stage is captured by value because the returned kernel outlives this call.
    return [stage](const QImage& src) {
        // The deep copy leaves the source unchanged, so a repeated run on another thread count
        // starts from the same words.
        QImage image = src.copy();
        stage(image);
        return imageBytes(image);
    };
}

} // namespace

void TestRowBands::sameResultOnAnyThreadCount_data()
{
    QTest::addColumn<KernelRun>("run");
    QList<QPair<QByteArray, ImageKernel>> kernels = {
        {"colour rgb", inPlace([](QImage& im) { ::colorAdjust(im, im, 0, 1.3f, 0.7f, 2.0f); })},
        {"colour hsv", inPlace([](QImage& im) { ::colorAdjust(im, im, 1, 1.3f, 0.7f, 2.0f); })},
        {"brightness", inPlace([](QImage& im) { ::brightAdjust(im, im, 1.7f, 1.1f, 0.2f); })},
        {"restore alpha", inPlace([](QImage& im) {
             ::restoreAlpha(seededNoise(im.width(), im.height(), 9, true), im);
         })},
        {"orientation", inPlace([](QImage& im) { ::orient(im, im, 1, 1); })},
    };
    // The type is captured by value in the lambdas below, as they run long after the loop has
    // ended.
    for (int type = -1; type <= 9; ++type) {
        kernels.append({"histogram " + QByteArray::number(type), [type](const QImage& im) {
                            KvHistogramData h;
                            ::histogramOf(im, type, h);
                            // The bins go in as raw bytes, so even a difference in the last bit of
                            // a float counts.
                            return QByteArray(reinterpret_cast<const char*>(h.bins()),
                                              int(sizeof(float)) * h.binCount())
                                + QByteArray::number(h.lowPos()) + QByteArray::number(h.highPos());
                        }});
        // The histogram is taken before levelsAdjust() changes the same image.
        kernels.append({"levels " + QByteArray::number(type), inPlace([type](QImage& im) {
                            KvHistogramData source, levels, display;
                            ::histogramOf(im, type, source);
                            ::levelsAdjust(im, type, 0.1f, 0.4f, 0.9f, source, levels, display);
                        })});
    }
    // Counting through the blend types relies on their enum values being consecutive.
    for (int type = BlendHorizontal; type <= BlendOverlay; ++type) {
        kernels.append({"blend " + QByteArray::number(type), [type](const QImage& im) {
                            KvBlendSettings settings;
                            settings.type = type;
                            settings.strength = 0.6f;
                            settings.alignH = BlendAlignHCenter;
                            // The second image is half as wide, 128 against 257, and centred, so
                            // rows have parts with and without it.
                            const QImage b = seededNoise(im.width() / 2, im.height(), 5, true);
                            QImage out = im.copy();
                            ::blendImages(im, b, out, settings);
                            return imageBytes(out);
                        }});
    }
    // The heights 203, 257 and 199 are odd, so an even number of bands cannot split them equally.
    const QImage images[] = {seededNoise(257, 203, 1), seededNoise(203, 257, 2, true),
                             renderLike(261, 199)};
    const char* names[] = {"noise", "noise with alpha", "render-like"};
    // One table row per kernel and image. Kernel and image are captured by value since the local
    // lists are gone when the row runs.
    for (const auto& kernel : kernels)
        for (int i = 0; i < 3; ++i)
            QTest::newRow(kernel.first + " on " + names[i])
                << KernelRun([kernel, image = images[i]] { return kernel.second(image); });
}

void TestRowBands::sameResultOnAnyThreadCount()
{
    QFETCH(KernelRun, run);
    // An empty string means that no thread count differed; otherwise the text becomes the failure
    // message.
    const QString differs = threadCountThatDiffers(run);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void TestRowBands::bandsCoverEveryRowOnce()
{
    // The thread count outlives this test, and a failing QCOMPARE returns early, so a destructor
    // sets it back to 0 on every way out.
    struct Restore
    {
        ~Restore() { setThreadCount(0); }
    } restore;
    for (int threads : {1, 2, 3, 7, 64}) {
        setThreadCount(threads);
        for (int height : {1, 2, 5, 203, 4096}) {
            // Keeps the area just above 40000 pixels whatever the height: 203 rows get 40000 / 203
            // + 1 = 198 columns, 40194 pixels. The + 1 makes up for the integer division.
            const int width = 40000 / height + 1;
            QVector<int> seen(height, 0);
            // Bands on several threads raise this counter, hence the atomic; a row's entry in seen
            // belongs to a single band.
            std::atomic<int> bands{0};
            parallelRows(width, height, [&](const KvRowBand& band) {
                ++bands;
                for (int y = band.first; y < band.end; ++y)
                    ++seen[y];
            });
            // A 0 would be a row left out, a 2 a row done twice. Reading the counts here needs
            // parallelRows() to return only after its last band.
            QCOMPARE(seen, QVector<int>(height, 1));
            QCOMPARE(bands.load(), rowBandCount(width, height));
            // There are never more bands than rows, so 64 threads on a single row still give one
            // band.
            QVERIFY(rowBandCount(width, height) <= height);
        }
    }
    // Small images stay on one band; empty ones run nothing.
    QCOMPARE(rowBandCount(100, 100), 1);
    QCOMPARE(rowBandCount(0, 100), 0);
    // An exception in a band reaches the caller.
    setThreadCount(4);
    bool caught = false;
    try {
        // The throw depends on a band with index 3, so a million pixels on 4 threads must split
        // into at least four bands. Otherwise nothing is thrown and the check below fails.
        parallelRows(1000, 1000, [](const KvRowBand& band) {
            if (band.index == 3)
                throw std::runtime_error("band failed");
        });
    } catch (const std::runtime_error&) {
        caught = true;
    }
    QVERIFY(caught);
}

QTEST_GUILESS_MAIN(TestRowBands)
#include "tst_rowbands.moc"
