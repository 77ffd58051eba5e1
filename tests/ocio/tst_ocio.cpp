// OpenColorIO configs written here: a display whose view is a matrix and
// an exponent, and a raw view that must give the built-in linear bytes
// exactly; the cache, thread counts and configs that cannot be used.
#include "imaging/viewtransform.h"
#include "ocio/ocioconfig.h"
#include "tests/common/ocioconfig.h"
#include "tests/common/threadcounts.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

// Lets the enum travel in a QVariant, which is how QtTest stores a table's cells; addColumn and
// QFETCH need it for the channel column. It has to stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(KvViewChannel)

namespace {

// The Root view's byte of a red, green or blue value, in double.
int rootByte(double value, double channelScale, double exposure, double gamma)
{
    const double x = std::max(0.0, value * std::exp2(exposure) * channelScale);
    const double y = std::pow(std::min(1.0, std::sqrt(x)), 1.0 / gamma);
    return int(std::floor(y * 255.0 + 0.5));
}

// The same seed gives the same image, so a failure can be repeated. Colours run from -0.2 to just
// under 1.4, which covers values below black and above white, while alpha stays from 0 to just
// under 1. The image has to be at least two pixels wide, as the second pixel is given an infinity.
KvFloatImage floatNoise(int w, int h, uint32_t seed)
{
    KvFloatImage image;
    image.allocate(w, h);
    uint32_t state = seed;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float's precision exactly, so the quotient stays below 1 and is
        // never rounded up to it.
        return float(state >> 8) / float(1 << 24);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float* p = image.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = next() * 1.6f - 0.2f;
            p[3] = next();
        }
    }
    image.pixel(0, 0)[0] = std::numeric_limits<float>::quiet_NaN();
    image.pixel(1, 0)[1] = std::numeric_limits<float>::infinity();
    return image;
}

// Two empty names leave OpenColorIO out, so the same helper also makes settings for the built-in
// view.
KvViewSettings ocioSettings(const QString& display, const QString& view, double exposure = 0,
                            double gamma = 1, KvViewChannel channel = KvViewChannel::Rgb)
{
    KvViewSettings s;
    s.ocioDisplay = display;
    s.ocioView = view;
    s.exposure = exposure;
    s.gamma = gamma;
    s.channel = channel;
    return s;
}

} // namespace

class TestOcio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase, which QtTest runs before the other slots, and only read
    // afterwards. The directory above lasts as long as the test object, so the config's file stays
    // in place.
    QString m_path;
    std::shared_ptr<const KvOcioConfig> m_config;

    // Returns an empty string when the file cannot be opened or is written only in part. The file
    // is closed as the function returns, so the text is on disk before a caller loads it.
    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }

    // A failed apply is printed as a warning and does not stop the test by itself; the caller
    // notices it by comparing the image it gets back.
    QImage shown(const KvFloatPixels& pixels, const KvViewSettings& s)
    {
        QImage image;
        QString error;
        if (!m_config->apply(pixels, s, image, &error))
            qWarning("%s", qPrintable(error));
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = writeFile("studio.ocio", kTestOcioConfig);
        QString error;
        m_config = KvOcioConfig::load(m_path, &error);
        QVERIFY2(m_config, qPrintable(error));
    }

    void listsDisplaysAndViews()
    {
        QCOMPARE(m_config->path(), m_path);
        QCOMPARE(m_config->displays(), QStringList({"Screen", "Projector"}));
        QCOMPARE(m_config->views("Screen"), QStringList({"Root", "Raw"}));
        QCOMPARE(m_config->views("Projector"), QStringList({"Raw"}));
        // An unknown display gives an empty list and is not an error here; only apply complains
        // about one.
        QVERIFY(m_config->views("Cinema").isEmpty());
        QCOMPARE(m_config->defaultDisplay(), QString("Screen"));
        QCOMPARE(m_config->defaultView("Screen"), QString("Root"));
        QCOMPARE(m_config->defaultView("Projector"), QString("Raw"));
    }

    void environmentPathIsOcio()
    {
        qputenv("OCIO", m_path.toUtf8());
        QCOMPARE(KvOcioConfig::environmentPath(), m_path);
        // The variable belongs to the whole process, so it is taken away again, which also sets up
        // the check that an unset variable gives an empty path.
        qunsetenv("OCIO");
        QVERIFY(KvOcioConfig::environmentPath().isEmpty());
    }

    // Values chosen away from byte boundaries: the processor's float
    // arithmetic is not the formula's double.
    void rootViewBytesFollowTheFormula_data()
    {
        QTest::addColumn<double>("exposure");
        QTest::addColumn<double>("gamma");
        QTest::newRow("plain") << 0.0 << 1.0;
        QTest::newRow("+1 stop") << 1.0 << 1.0;
        QTest::newRow("-1.5 stops") << -1.5 << 1.0;
        QTest::newRow("gamma 2.2") << 0.0 << 2.2;
        QTest::newRow("+2 stops gamma 0.5") << 2.0 << 0.5;
    }
    void rootViewBytesFollowTheFormula()
    {
        QFETCH(double, exposure);
        QFETCH(double, gamma);
        // The three colours get the same value, so their bytes differ only through the view's
        // scales of 0.5, 1 and 2. The larger values test the cut at white: 3.1 in red is 1.55
        // after scaling and must give 255.
        const float values[] = {0.0f, 0.013f, 0.07f, 0.18f, 0.31f, 0.5f, 0.77f, 1.3f, 3.1f};
        KvFloatImage image;
        QVERIFY(image.allocate(int(std::size(values)), 1));
        for (int x = 0; x < image.width(); ++x) {
            float* p = image.pixel(x, 0);
            p[0] = p[1] = p[2] = values[x];
            p[3] = 0.6f;
        }
        const QImage out = shown(image.pixels(), ocioSettings("Screen", "Root", exposure, gamma));
        QCOMPARE(out.format(), QImage::Format_ARGB32);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = out.pixel(x, 0);
            const double v = values[x];
            QCOMPARE(qRed(p), rootByte(v, 0.5, exposure, gamma));
            QCOMPARE(qGreen(p), rootByte(v, 1.0, exposure, gamma));
            QCOMPARE(qBlue(p), rootByte(v, 2.0, exposure, gamma));
            // The same byte is expected in each row of the table, as neither exposure nor gamma
            // may touch alpha.
            QCOMPARE(qAlpha(p), 153); // 0.6 * 255 = 153
        }
    }

    // A single channel goes through the view as a grey: red 0.5 is shown
    // as the viewed grey's red, sqrt(0.25).
    void singleChannelsGoThroughTheViewAsGrey()
    {
        KvFloatImage image;
        QVERIFY(image.allocate(1, 1));
        float* p = image.pixel(0, 0);
        p[0] = 0.5f;
        p[1] = 0.2f;
        p[2] = 0.02f;
        p[3] = 1.0f;
        const struct
        {
            KvViewChannel channel;
            int grey;
        } cases[] = {
            {KvViewChannel::Red, rootByte(0.5, 0.5, 0, 1)},
            {KvViewChannel::Green, rootByte(0.2, 1.0, 0, 1)},
            {KvViewChannel::Blue, rootByte(0.02, 2.0, 0, 1)},
            {KvViewChannel::Luminance, rootByte(kvLuminance(p), 1.0, 0, 1)},
            {KvViewChannel::Alpha, 255},
        };
        for (const auto& c : cases) {
            const QImage out = shown(image.pixels(),
                                     ocioSettings("Screen", "Root", 0, 1, c.channel));
            QCOMPARE(out.pixel(0, 0), qRgba(c.grey, c.grey, c.grey, 255));
        }
    }

    // The raw view is the identity, so every channel, exposure and gamma
    // must give the built-in linear view's bytes, NaN and infinity included.
    void rawViewEqualsTheBuiltInLinearView_data()
    {
        QTest::addColumn<KvViewChannel>("channel");
        QTest::addColumn<double>("exposure");
        QTest::addColumn<double>("gamma");
        // The rows come from the application's own list of channels, so a channel added there is
        // tested without a change here. Each gets one row with neutral settings and one with both
        // exposure and gamma.
        for (const KvChoice& c : kViewChannelChoices) {
            const auto channel = KvViewChannel(c.id);
            QTest::addRow("%s", c.menuText) << channel << 0.0 << 1.0;
            QTest::addRow("%s +2 stops gamma 2.2", c.menuText) << channel << 2.0 << 2.2;
        }
    }
    void rawViewEqualsTheBuiltInLinearView()
    {
        QFETCH(KvViewChannel, channel);
        QFETCH(double, exposure);
        QFETCH(double, gamma);
        const KvFloatImage image = floatNoise(97, 61, 7);
        // The names are left empty so that KvViewTransform takes its built-in path. All other
        // settings match those of the OpenColorIO side, or the comparison would mean nothing.
        KvViewSettings builtIn = ocioSettings(QString(), QString(), exposure, gamma, channel);
        builtIn.view = KvView::Linear;
        const QImage expected = KvViewTransform(builtIn).applied(image.pixels());
        const QImage out = shown(image.pixels(),
                                 ocioSettings("Projector", "Raw", exposure, gamma, channel));
        QCOMPARE(imageBytes(out), imageBytes(expected));
    }

    void withoutDisplayAndViewTheBuiltInViewShows()
    {
        const KvFloatImage image = floatNoise(40, 30, 3);
        KvViewSettings s;
        s.exposure = 1.25;
        s.view = KvView::Gamma22;
        // A display and a view are needed together. With one of them empty, apply still succeeds
        // and shows the built-in view, here with Gamma22 and the exposure kept.
        s.ocioDisplay = "Screen"; // no view: not an OpenColorIO choice
        QCOMPARE(imageBytes(shown(image.pixels(), s)),
                 imageBytes(KvViewTransform(s).applied(image.pixels())));
    }

    // Settings in turn must each give their own bytes: an entry kept for
    // one must not answer for another.
    void settingsInTurnGiveTheirOwnBytes()
    {
        const KvFloatImage image = floatNoise(64, 48, 11);
        // Each entry differs from the first in exactly one setting: exposure, gamma, channel or
        // view. A cache key that left one of them out would hand back the first entry's bytes.
        const KvViewSettings turns[] = {
            ocioSettings("Screen", "Root"),
            ocioSettings("Screen", "Root", 0.125),
            ocioSettings("Screen", "Root", 0, 1.5),
            ocioSettings("Screen", "Root", 0, 1, KvViewChannel::Red),
            ocioSettings("Screen", "Raw"),
        };
        QVector<QByteArray> first;
        for (const KvViewSettings& s : turns)
            first << imageBytes(shown(image.pixels(), s));
        // The results have to differ from one another first; if two were equal, the second pass
        // could not tell a wrong cache entry from the right one.
        for (int i = 0; i < first.size(); ++i) {
            for (int j = 0; j < i; ++j)
                QVERIFY2(first[i] != first[j],
                         qPrintable(QStringLiteral("%1 vs %2").arg(i).arg(j)));
        }
        // Backwards, from the cache this time.
        for (int i = int(std::size(turns)) - 1; i >= 0; --i)
            QCOMPARE(imageBytes(shown(image.pixels(), turns[i])), first[i]);
    }

    void sameBytesOnAnyThreadCount()
    {
        const KvFloatImage image = floatNoise(301, 203, 5);
        for (KvViewChannel channel : {KvViewChannel::Rgb, KvViewChannel::Luminance}) {
            const KvViewSettings s = ocioSettings("Screen", "Root", 0.5, 1.2, channel);
            // The helper gets the whole conversion as a function that returns bytes, and an empty
            // answer from it means that no thread count changed them.
            const QString differs = threadCountThatDiffers(
                [&] { return imageBytes(shown(image.pixels(), s)); });
            QVERIFY2(differs.isEmpty(), qPrintable(differs));
        }
    }

    // Several threads at once, each with settings of its own, while the
    // cache fills and evicts: each gets what it gets alone.
    void threadsAtOnceGetTheirOwnBytes()
    {
        const KvFloatImage image = floatNoise(50, 40, 13);
        std::vector<KvViewSettings> settings;
        for (int i = 0; i < 12; ++i)
            settings.push_back(ocioSettings("Screen", i % 3 ? "Root" : "Raw", i * 0.25, 1.0 + i % 4,
                                            KvViewChannel(i % 6)));
        std::vector<QByteArray> alone;
        // These reference bytes are made before any thread starts, so nothing runs beside them.
        for (const KvViewSettings& s : settings)
            alone.push_back(imageBytes(shown(image.pixels(), s)));
        // One counter for each thread, all allocated beforehand: a thread writes only its own, so
        // no lock is needed. The checks themselves wait for the main thread.
        std::vector<int> mismatches(settings.size(), 0);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < settings.size(); ++t) {
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round) {
                    QImage out;
                    QString error;
                    // Each thread starts at its own entry and moves on by one each round, so in
                    // step they use twelve different settings at once. Thread 11 wraps to entry 0
                    // in round 1, and 20 rounds take each thread through the full list.
                    const size_t i = (t + size_t(round)) % settings.size();
                    if (!m_config->apply(image.pixels(), settings[i], out, &error)
                        || imageBytes(out) != alone[i])
                        ++mismatches[t];
                }
            });
        }
        // The threads refer to local variables of this function, so all have to end before the
        // counters are read and those variables go away.
        for (std::thread& t : threads)
            t.join();
        QCOMPARE(std::accumulate(mismatches.begin(), mismatches.end(), 0), 0);
    }

    void aTargetOfTheRightSizeIsReused()
    {
        const KvFloatImage image = floatNoise(20, 10, 2);
        QImage target(20, 10, QImage::Format_ARGB32);
        // constBits() is used because bits() could detach the image and copy its pixels. An
        // unchanged address after apply shows that it wrote into the given buffer; size and format
        // already match what it produces.
        const uchar* bits = target.constBits();
        QString error;
        QVERIFY(m_config->apply(image.pixels(), ocioSettings("Screen", "Root"), target, &error));
        QCOMPARE(target.constBits(), bits);
    }

    void unknownDisplayOrViewIsNamed_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("message");
        QTest::newRow("display") << "Cinema"
                                 << "Root"
                                 << "the OpenColorIO config '%1' has no display 'Cinema'";
        // Both names exist in the config, but Root belongs to Screen only, so a view has to be
        // looked up within its display. The %1 is filled with the config's path when the messages
        // are compared.
        QTest::newRow("view") << "Projector"
                              << "Root"
                              << "the display 'Projector' of the OpenColorIO config '%1' has no "
                                 "view 'Root'";
    }
    void unknownDisplayOrViewIsNamed()
    {
        QFETCH(QString, display);
        QFETCH(QString, view);
        QFETCH(QString, message);
        const KvFloatImage image = floatNoise(4, 4, 1);
        QImage target;
        QString error;
        QVERIFY(!m_config->apply(image.pixels(), ocioSettings(display, view), target, &error));
        QCOMPARE(error, message.arg(m_path));
    }

    // Each names the path and carries OpenColorIO's own reason.
    void aConfigThatCannotBeLoadedIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        // An empty text marks a file that is never written, so the load is given a path where
        // nothing exists.
        QTest::newRow("missing file") << "absent.ocio" << QByteArray() << "could not read";
        QTest::newRow("syntax error")
            << "syntax.ocio" << QByteArray("ocio_profile_version: 2\nroles: [\n") << "line 3";
        QTest::newRow("view of no colour space")
            << "dangling.ocio"
            << QByteArray(kTestOcioConfig).replace("colorspace: root}", "colorspace: gone}")
            << "'gone'";
        QTest::newRow("no scene_linear role")
            << "norole.ocio" << QByteArray(kTestOcioConfig).replace("  scene_linear: linear\n", "")
            << "it has no scene_linear role";
    }
    void aConfigThatCannotBeLoadedIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        const QString path = text.isEmpty() ? m_dir.filePath(file) : writeFile(file, text);
        QString error;
        QVERIFY(!KvOcioConfig::load(path, &error));
        const QString prefix = QStringLiteral("cannot load the OpenColorIO config '%1': ")
                                   .arg(path);
        // The start is compared in full, as the application words it itself, while the reason is
        // only searched for within the rest.
        QVERIFY2(error.startsWith(prefix), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

// No window system is needed: QImage works with a plain core application, so the tests can run
// without a display.
QTEST_GUILESS_MAIN(TestOcio)
#include "tst_ocio.moc"
