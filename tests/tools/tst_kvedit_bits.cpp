// kvedit's output bits on a spread of settings and images, held to a table
// of 64-bit hashes of the output pixel words. Any change to a kernel, the
// stage order or the composition that moves a single bit fails here.
// KV_KVEDIT names another kvedit executable to hold to the same table.
#include <QtTest>

#include <cstdint>

namespace {

// KV_KVEDIT wins over KV_BIN_DIR, which wins over KVEDIT_PATH, a string literal fixed when the
// test is built. A variable that is set but empty counts as unset, so it falls through to the next
// choice.
QString kveditPath()
{
    const QString exe = qEnvironmentVariable("KV_KVEDIT");
    if (!exe.isEmpty())
        return exe;
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? QStringLiteral(KVEDIT_PATH) : dir + QStringLiteral("/kvedit");
}

// A fixed-seed generator, so the images are the same on every run.
class Lcg
{
public:
    // The seed is the whole starting state, so two generators with equal seeds give equal
    // sequences.
    explicit Lcg(quint32 seed) : m_state(seed) { }
    quint32 next()
    {
        // The unsigned 32-bit product wraps by definition, so the sequence is the same on every
        // platform. The low 8 bits are dropped because the low bits of such a generator repeat
        // after short periods. That leaves 24 bits, enough for three colour bytes. Seed 7 steps to
        // 1025555898 and returns 4006077.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    quint32 m_state;
};

// Pixels are filled row by row from a single generator, so the width, the height, the seed and the
// order of draws all decide the content. Changing any of them for an image in use changes the
// hashes that depend on it.
QImage noise(int w, int h, quint32 seed, bool alpha)
{
    Lcg lcg(seed);
    // ARGB32 is not premultiplied, so a pixel with low or zero alpha still keeps its full random
    // colour.
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Red comes from the low byte, green from the middle and blue from the top one. With
            // seed 7 the first value 4006077 is hex 3D20BD, giving red 189, green 32 and blue 61.
            const quint32 v = lcg.next();
            // Alpha takes a second draw, and only when asked for. The same seed therefore gives
            // different colours with and without alpha from the second pixel on. It must stay
            // after the colour draw to keep the sequence.
            const int a = alpha ? int(lcg.next() & 0xFF) : 255;
            line[x] = qRgba(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, a);
        }
    }
    return image;
}

// Smooth shading, flat areas, pure hues and greys, as a render has.
QImage renderLike(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int dx = x - w / 2;
            const int dy = y - h / 2;
            // Integer arithmetic throughout keeps the picture free of floating-point differences
            // between machines.
            const int r2 = dx * dx + dy * dy;
            const int radius = h / 3;
            QRgb word;
            // The ball is tested first, so it covers the sky and the hue strip where they overlap.
            // For 64 x 48 the radius is 16 around (32, 24), and rows 9 to 11 hold both ball and
            // sky. A radius of 0 never enters this branch, so the division below cannot be by
            // zero.
            if (r2 < radius * radius) {
                // Shade falls with the squared distance from 255 at the centre. With radius 16 and
                // an offset of (8, 8), r2 is 128 and the shade is 255 - 100 = 155, giving the
                // colour 155, 116, 51.
                const int shade = 255 - r2 * 200 / (radius * radius);
                word = qRgb(shade, shade * 3 / 4, shade / 3);
            } else if (y < h / 4) {
                word = qRgb(40 + y * 4, 60 + y * 4, 200); // sky
            } else if (x < w / 8) {
                // These words are written to the image as they stand, so each carries the full
                // alpha byte FF.
                static const QRgb hues[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                            0xFFFFFF00, 0xFF808080, 0xFF000000};
                // Each hue fills three rows and the six repeat every 18. At height 48 the sky ends
                // at row 12, where 12 / 3 = 4 makes the strip start with grey.
                word = hues[(y / 3) % 6];
            } else {
                // The remainders make sawtooth steps with hard jumps: red runs from 90 to 129
                // across x, and blue from 70 to 95 in steps of 5 down y.
                word = qRgb(90 + (x * 7) % 40, 80, 70 + (y * 5) % 30); // floor
            }
            line[x] = word;
        }
    }
    return image;
}

// FNV-1a over the size and the ARGB32 words of each image.
class Hash
{
public:
    // Bytes are taken by shifting, lowest first, so the result does not depend on the byte order
    // of the machine. FNV-1a needs the XOR before the multiplication; swapping them gives another
    // hash.
    void add(quint32 v)
    {
        for (int i = 0; i < 4; ++i) {
            m_h ^= (v >> (8 * i)) & 0xFF;
            m_h *= 1099511628211ull;
        }
    }
    void add(const QImage& image)
    {
        // A loaded file may come back in another pixel format. Converting first makes the hash
        // depend on pixel values alone, with opaque formats getting alpha 255.
        const QImage words = image.convertToFormat(QImage::Format_ARGB32);
        // The size goes in first so that equal words in another shape hash differently, as with 7
        // x 1 against 1 x 7.
        add(quint32(words.width()));
        add(quint32(words.height()));
        for (int y = 0; y < words.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(words.constScanLine(y));
            for (int x = 0; x < words.width(); ++x)
                add(line[x]);
        }
    }
    // Padding to 16 lower-case digits matches the form in the table. Without it a hash such as
    // 01f1caa084e48bc3 would lose its leading zero and fail the comparison.
    QString hex() const { return QStringLiteral("%1").arg(m_h, 16, 16, QLatin1Char('0')); }

private:
    // The state carries over from one add to the next, so a single Hash covers a series of images
    // and depends on their order.
    quint64 m_h = 14695981039346656037ull;
};

// One table entry, tied to a test row by name alone. Entries may share a hash, which states that
// their outputs are identical: filter blur:0, flip none and rotate 0 all do.
struct Expected
{
    // Must equal the data tag made in outputBits_data() character for character, including case.
    const char* row;
    const char* hash;
};

// Taken from the kvedit whose results the editor has always shown.
const Expected kExpected[] = {
    {"as loaded", "fbd971c68a680503"},
    {"keep alpha as loaded", "b97db0c08a810d37"},
    {"color rgb", "a8d35d08c980f7a4"},
    {"color hsv", "1d1123fcf2c53f5a"},
    {"color hsv extremes", "92a7411957b549d6"},
    {"color rgb zero", "c587a377dc906e64"},
    {"contrast", "35c3b3ca289a037a"},
    {"brightness", "de1d925770408572"},
    {"gamma", "4f2f1eaa542627d9"},
    {"contrast brightness gamma", "5623e0323599ae9f"},
    {"filter blur", "9f6d73ea63a4c9eb"},
    {"filter blur:low", "03f3c6477f5c0452"},
    {"filter blur:medium", "1dfae10cf74b4e1c"},
    {"filter blur:high", "884ba6094b6fe442"},
    {"filter blur:0.37", "358db0d96e60910f"},
    {"filter blur:0", "405c852c81149fe0"},
    {"filter blur:1", "9f6d73ea63a4c9eb"},
    {"filter soften", "fbde385f78c78262"},
    {"filter soften:low", "454ec82b643d77a2"},
    {"filter soften:medium", "d59d6309a5abd7b5"},
    {"filter soften:high", "b4dc14d9e9043fc5"},
    {"filter soften:0.37", "c1f42824fac05e77"},
    {"filter soften:0", "405c852c81149fe0"},
    {"filter soften:1", "fbde385f78c78262"},
    {"filter sharpen", "2ef39be4d678cf4c"},
    {"filter sharpen:low", "67b4bd5677e3b0fb"},
    {"filter sharpen:medium", "6524c72da4a9b5cf"},
    {"filter sharpen:high", "a14c77a3df28ff8a"},
    {"filter sharpen:0.37", "64416e36a15dbd3b"},
    {"filter sharpen:0", "405c852c81149fe0"},
    {"filter sharpen:1", "2ef39be4d678cf4c"},
    {"filter edge-detect", "756b6ee84b9d54a0"},
    {"filter edge-detect:low", "204136cdbed14469"},
    {"filter edge-detect:medium", "b460457fa8e93805"},
    {"filter edge-detect:high", "d40a99ea04155e9c"},
    {"filter edge-detect:0.37", "71c9448402c39100"},
    {"filter edge-detect:0", "405c852c81149fe0"},
    {"filter edge-detect:1", "756b6ee84b9d54a0"},
    {"filter emboss", "a90125d2cab450ec"},
    {"filter emboss:low", "f2090e99a660207f"},
    {"filter emboss:medium", "dfab2446c9593f32"},
    {"filter emboss:high", "ec54287756452630"},
    {"filter emboss:0.37", "69480ff6a408095c"},
    {"filter emboss:0", "77f744082603d550"},
    {"filter emboss:1", "a90125d2cab450ec"},
    {"filter gray", "c285bc044a12eb3b"},
    {"filter gray:gamma", "c285bc044a12eb3b"},
    {"filter gray:average", "9193b75b5c7c27a3"},
    {"filter gray:low", "0392313ef1f4101a"},
    {"filter gray:high", "080289787cab3932"},
    {"filter gray:hue", "e2b5525ce2c8b6b9"},
    {"filter gray:saturation", "cb10e40604298fc6"},
    {"filter gray:value", "080289787cab3932"},
    {"filter invert", "b764aa4df52a8ae3"},
    {"levels value:0.1,0.45,0.8", "8403e187ce499b22"},
    {"levels red:0.1,0.45,0.8", "bf7c34700f358f53"},
    {"levels green:0.1,0.45,0.8", "f94a839d03ae00dc"},
    {"levels blue:0.1,0.45,0.8", "da4baa17c1cfb065"},
    {"levels average:0.1,0.45,0.8", "bbc6a87542e3fb75"},
    {"levels low:0.1,0.45,0.8", "7138e1109251a639"},
    {"levels high:0.1,0.45,0.8", "a237dad1dc56d955"},
    {"levels saturation:0.1,0.45,0.8", "28212e67c34a13e4"},
    {"levels 8:0.1,0.45,0.8", "8403e187ce499b22"},
    {"levels 0:0.1,0.45,0.8", "bbc6a87542e3fb75"},
    {"levels neutral", "405c852c81149fe0"},
    {"levels squeezed", "17b050d02cc37cde"},
    {"levels mid low", "3f69f80c67a7f131"},
    {"flip none", "405c852c81149fe0"},
    {"flip horizontal", "111579032f160e60"},
    {"flip vertical", "ff10f2d5520fdab8"},
    {"rotate 0", "405c852c81149fe0"},
    {"rotate 90", "bcfc52d734290678"},
    {"rotate 180", "e48c6179f086b670"},
    {"rotate 270", "9243bb07b7b47238"},
    {"flip horizontal rotate 90", "2d30fabb3b7dea98"},
    {"flip vertical rotate 270", "2d30fabb3b7dea98"},
    {"whole chain", "ab7055aa25eb0a56"},
    {"whole chain keep alpha", "e9bf2013524f419d"},
    {"active secondary", "c991e671294dffe3"},
    {"active secondary adjusted", "eb0a19a262144037"},
    {"blend none secondary", "fbd971c68a680503"},
    {"blend none secondary set", "fbd971c68a680503"},
    {"blend none large", "fbd971c68a680503"},
    {"blend none large set", "fbd971c68a680503"},
    {"blend horizontal secondary", "cba84db6c2491edc"},
    {"blend horizontal secondary set", "95ef70a043586147"},
    {"blend horizontal large", "ffde1623794fc3d8"},
    {"blend horizontal large set", "01f1caa084e48bc3"},
    {"blend vertical secondary", "edbcb82e4a33b12c"},
    {"blend vertical secondary set", "6da7991bb575f877"},
    {"blend vertical large", "e4a165263ad36245"},
    {"blend vertical large set", "e56ff9e453e10038"},
    {"blend multiply secondary", "45a38b057b0004ac"},
    {"blend multiply secondary set", "16a7f9ff289ce66a"},
    {"blend multiply large", "3bb8e2cd6d9c9a0b"},
    {"blend multiply large set", "dc5597d0a41a4688"},
    {"blend add secondary", "505830833ef5967d"},
    {"blend add secondary set", "7d22a62cceeae167"},
    {"blend add large", "51c98c7bfb6c9ac6"},
    {"blend add large set", "140f3783bc117ce8"},
    {"blend subtract secondary", "e49b0cd48335e1b1"},
    {"blend subtract secondary set", "1cd0b02a521652bc"},
    {"blend subtract large", "ffc80aa3962882f5"},
    {"blend subtract large set", "5461a1c561a0038e"},
    {"blend alpha secondary", "88a281fe5cc21278"},
    {"blend alpha secondary set", "7aadff4fe1d386fd"},
    {"blend alpha large", "51c98c7bfb6c9ac6"},
    {"blend alpha large set", "140f3783bc117ce8"},
    {"blend overlay secondary", "505830833ef5967d"},
    {"blend overlay secondary set", "7d22a62cceeae167"},
    {"blend overlay large", "51c98c7bfb6c9ac6"},
    {"blend overlay large set", "140f3783bc117ce8"},
    {"blend horizontal start at end", "274b2e412561bc05"},
    {"blend vertical zero strength", "fbd971c68a680503"},
    {"align left top secondary", "276941932d10f7d5"},
    {"align left top large", "fcba0fa721048a42"},
    {"align left center secondary", "812efd2dc3db2c28"},
    {"align left center large", "fcba0fa721048a42"},
    {"align left bottom secondary", "aabe8697a7e0e36d"},
    {"align left bottom large", "fcba0fa721048a42"},
    {"align left fit secondary", "5c4c05ce2546e89c"},
    {"align left fit large", "1014091bee19ac01"},
    {"align center top secondary", "36a090959851690e"},
    {"align center top large", "9d00fe0697eae328"},
    {"align center center secondary", "a7e8447bdaefb9d1"},
    {"align center center large", "9d00fe0697eae328"},
    {"align center bottom secondary", "add263829c3c3552"},
    {"align center bottom large", "9d00fe0697eae328"},
    {"align center fit secondary", "4302696ad90ba48a"},
    {"align center fit large", "e8116f389a716467"},
    {"align right top secondary", "82e1c6d014197c98"},
    {"align right top large", "dacbe6599d74a06d"},
    {"align right center secondary", "8092ff7c0ecfaf24"},
    {"align right center large", "dacbe6599d74a06d"},
    {"align right bottom secondary", "441fea7e3959203f"},
    {"align right bottom large", "dacbe6599d74a06d"},
    {"align right fit secondary", "e45e114cc597db21"},
    {"align right fit large", "24db84498db07452"},
    {"align fit top secondary", "c04293962cf278cf"},
    {"align fit top large", "0e4d3b3412b303c9"},
    {"align fit center secondary", "7617913640bf238a"},
    {"align fit center large", "0e4d3b3412b303c9"},
    {"align fit bottom secondary", "51ca87e03c6e7153"},
    {"align fit bottom large", "0e4d3b3412b303c9"},
    {"align fit fit secondary", "53a80ecee3d327f6"},
    {"align fit fit large", "1d86a8cc63779234"},
    {"blend alpha keep alpha", "88a281fe5cc21278"},
    {"blend overlay both adjusted", "9ed2a23b5033f4d4"},
};

// A row without an entry gets a text that can never equal 16 hex digits. Such a row fails, and the
// failure message shows the computed hash beside this text.
QString expectedHash(const char* row)
{
    for (const Expected& e : kExpected) {
        if (qstrcmp(e.row, row) == 0)
            return QString::fromLatin1(e.hash);
    }
    return QStringLiteral("(no hash for this row)");
}

} // namespace

// Qt Test calls initTestCase() once, then outputBits_data() to build the rows, then outputBits()
// for each row. The members hold the input files that all rows share.
class TestKveditBits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outputBits_data();
    void outputBits();

private:
    // The directory holds the inputs and the output, and is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QStringList m_primaries;
    QString m_secondary;
    QString m_secondaryLarge;
};

// Writes the input images. A failed QVERIFY here makes Qt Test skip the rows, so they never run on
// a partial set of files.
void TestKveditBits::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Sizes run from a single pixel through one row and one column to 4097 x 3, so a filter that
    // reads neighbours meets images with none on some sides.
    const struct
    {
        const char* name;
        QImage image;
    } images[] = {
        {"noise-alpha.png", noise(37, 23, 7, true)}, {"noise.png", noise(16, 16, 11, false)},
        {"render.png", renderLike(64, 48)},          {"one.png", noise(1, 1, 3, true)},
        {"row.png", noise(7, 1, 5, false)},          {"column.png", noise(1, 5, 9, true)},
        {"wide.png", noise(4097, 3, 13, false)},
    };
    for (const auto& entry : images) {
        const QString file = m_dir.filePath(QString::fromLatin1(entry.name));
        // PNG is lossless, so kvedit reads exactly the pixels generated here.
        QVERIFY(entry.image.save(file));
        // The order of this list is the order of hashing. Adding, removing or reordering a primary
        // image changes the hash of every row.
        m_primaries << file;
    }
    m_secondary = m_dir.filePath(QStringLiteral("secondary.png"));
    QVERIFY(noise(29, 11, 17, true).save(m_secondary));
    m_secondaryLarge = m_dir.filePath(QStringLiteral("secondary-large.png"));
    // This image is opaque and, against the 64 x 48 render, narrower but taller. The table gives
    // blend alpha and blend add the same hash with it, while with the noise image that has alpha
    // the two differ.
    QVERIFY(renderLike(45, 60).save(m_secondaryLarge));
}

void TestKveditBits::outputBits_data()
{
    // Options after --primary IMAGE; SECONDARY and LARGE name the Secondary
    // images. Each row runs on every primary image and hashes all outputs.
    QTest::addColumn<QStringList>("options");

    // Splits at each space, so no option value written here may contain one. Skipping empty parts
    // turns an empty string into no arguments at all instead of one empty argument.
    const auto row = [](const char* name, const QString& options) {
        QTest::newRow(name) << options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    row("as loaded", "");
    row("keep alpha as loaded", "--keep-alpha");
    row("color rgb", "--color rgb:0.5,1.2,2.9");
    row("color hsv", "--color hsv:1.5,0.3,1");
    row("color hsv extremes", "--color hsv:0,3,0.7");
    row("color rgb zero", "--color rgb:0,3,1");
    row("contrast", "--contrast 1.7");
    row("brightness", "--brightness 0.4");
    row("gamma", "--gamma 2.2");
    row("contrast brightness gamma", "--contrast 0.3 --brightness 2.5 --gamma 0.6");
    // The empty strength passes the bare filter name, and the table holds it to the same hash as
    // strength 1. Strength 0 shares one hash across these filters except emboss, which has its
    // own.
    for (const char* filter : {"blur", "soften", "sharpen", "edge-detect", "emboss"}) {
        for (const char* strength : {"", ":low", ":medium", ":high", ":0.37", ":0", ":1"}) {
            const QString f = QString::fromLatin1(filter) + QString::fromLatin1(strength);
            // The tag may come from a temporary string because newRow() keeps its own copy.
            QTest::newRow(qPrintable(QStringLiteral("filter ") + f)) << QStringList{"--filter", f};
        }
    }
    // The bare name and gamma share a hash in the table, as do high and value.
    for (const char* mode :
         {"", ":gamma", ":average", ":low", ":high", ":hue", ":saturation", ":value"}) {
        const QString f = QStringLiteral("gray") + QString::fromLatin1(mode);
        QTest::newRow(qPrintable(QStringLiteral("filter ") + f)) << QStringList{"--filter", f};
    }
    row("filter invert", "--filter invert");
    // The types 8 and 0 are passed as numbers; the table holds them to the hashes of value and
    // average.
    for (const char* type :
         {"value", "red", "green", "blue", "average", "low", "high", "saturation", "8", "0"}) {
        const QString l = QString::fromLatin1(type) + QStringLiteral(":0.1,0.45,0.8");
        QTest::newRow(qPrintable(QStringLiteral("levels ") + l)) << QStringList{"--levels", l};
    }
    row("levels neutral", "--levels value:0,0.5,1");
    // All three levels are equal here, so the input range has no width.
    row("levels squeezed", "--levels red:0.5,0.5,0.5");
    row("levels mid low", "--levels saturation:0,0.05,1");
    row("flip none", "--flip none");
    row("flip horizontal", "--flip horizontal");
    row("flip vertical", "--flip vertical");
    row("rotate 0", "--rotate 0");
    row("rotate 90", "--rotate 90");
    row("rotate 180", "--rotate 180");
    row("rotate 270", "--rotate 270");
    // This row and the next share a hash. A vertical flip is a horizontal flip plus a half turn,
    // and 180 + 270 degrees comes to the same as 90.
    row("flip horizontal rotate 90", "--flip horizontal --rotate 90");
    row("flip vertical rotate 270", "--flip vertical --rotate 270");
    row("whole chain",
        "--color hsv:1.5,0.8,1.2 --contrast 1.4 --gamma 0.6 --filter blur:medium "
        "--levels saturation:0.1,0.4,0.9 --rotate 90");
    row("whole chain keep alpha",
        "--color rgb:1.1,0.9,0.7 --brightness 1.3 --filter sharpen:high --levels low:0.2,0.6,0.95 "
        "--flip vertical --keep-alpha");
    row("active secondary", "--secondary SECONDARY --active secondary");
    row("active secondary adjusted",
        "--secondary SECONDARY --gamma 1.8 --rotate 90 --active secondary");
    // With blend none, all four rows have the hash of the row as loaded, so a Secondary image and
    // its settings must leave no trace there.
    for (const char* blend :
         {"none", "horizontal", "vertical", "multiply", "add", "subtract", "alpha", "overlay"}) {
        for (const char* second : {"SECONDARY", "LARGE"}) {
            // Only the tag is lowered to match the table. The option keeps its capitals, which
            // outputBits() looks for when it puts in the file path.
            QTest::newRow(qPrintable(QStringLiteral("blend %1 %2").arg(blend, second).toLower()))
                << QStringList{"--secondary", second, "--blend", blend};
            QTest::newRow(
                qPrintable(QStringLiteral("blend %1 %2 set").arg(blend, second).toLower()))
                << QStringList{"--secondary", second,    "--blend", blend,   "--strength",
                               "0.6",         "--start", "0.1",     "--end", "0.9"};
        }
    }
    // Start and end coincide, so the span between them has no width.
    row("blend horizontal start at end",
        "--secondary SECONDARY --blend horizontal --start 0.5 --end 0.5");
    // The expected hash is that of the row as loaded, so at strength 0 the Secondary image must
    // not show.
    row("blend vertical zero strength", "--secondary LARGE --blend vertical --strength 0");
    // Covers each pair of horizontal and vertical settings with both Secondary images. For the
    // large one, top, center and bottom share a hash under each horizontal setting, and only a
    // vertical fit differs.
    for (const char* h : {"left", "center", "right", "fit"}) {
        for (const char* v : {"top", "center", "bottom", "fit"}) {
            for (const char* second : {"SECONDARY", "LARGE"}) {
                QTest::newRow(
                    qPrintable(QStringLiteral("align %1 %2 %3").arg(h, v, second).toLower()))
                    << QStringList{"--secondary", second,      "--blend", "add",       "--strength",
                                   "0.7",         "--align-h", h,         "--align-v", v};
            }
        }
    }
    // Held to the same hash as blend alpha secondary, so the option must change nothing in this
    // blend.
    row("blend alpha keep alpha", "--secondary SECONDARY --blend alpha --keep-alpha");
    row("blend overlay both adjusted",
        "--filter emboss --secondary LARGE --color hsv:0.5,2,1 --flip horizontal --blend overlay "
        "--align-h center --align-v bottom");
}

// Runs kvedit once for each primary image with the options of the row, then compares one hash over
// all the outputs. A mismatch therefore names the row but not the image that moved.
void TestKveditBits::outputBits()
{
    QFETCH(QStringList, options);
    const QString out = m_dir.filePath(QStringLiteral("out.png"));
    // QFETCH made a local copy, so the row data keeps its placeholders. Only an argument that is
    // exactly the placeholder is replaced. Since this happens after the split, a directory name
    // with spaces still reaches kvedit as one argument.
    for (QString& o : options) {
        if (o == QLatin1String("SECONDARY"))
            o = m_secondary;
        else if (o == QLatin1String("LARGE"))
            o = m_secondaryLarge;
    }
    Hash h;
    for (const QString& primary : m_primaries) {
        // All runs write to the same file. Removing it first keeps a run that writes nothing from
        // being judged by the output of the run before.
        QFile::remove(out);
        QProcess process;
        process.start(kveditPath(),
                      QStringList{"--primary", primary} + options + QStringList{"--output", out});
        // The limit is 60 seconds for each image. The call also returns false when the program
        // could not be started, so a wrong path fails here.
        QVERIFY(process.waitForFinished(60000));
        // An exit code means something only after a normal exit, so a crash is ruled out first.
        // The error output of kvedit becomes the failure message.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        const QImage result(out);
        QVERIFY(!result.isNull());
        h.add(result);
    }
    QCOMPARE(h.hex(), expectedHash(QTest::currentDataTag()));
}

// No GUI application object is created, so the test itself needs no display; QImage works without
// one. The moc file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestKveditBits)
#include "tst_kvedit_bits.moc"
