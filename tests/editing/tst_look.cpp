// Looks as JSON documents: every field through a round trip, what a
// hand-written look means, and every refusal with the key it names.
#include "editing/adjustmentoptions.h"
#include "editing/adjustments.h"
#include "editing/editorstate.h"
#include "editing/lookcommand.h"
#include "editing/lookpreset.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"
#include "tests/common/toolrun.h"

#include <QtTest>

// QTest::addColumn and QFETCH carry a KvLook inside a QVariant, which needs this declaration at
// global scope and ahead of their first use.
Q_DECLARE_METATYPE(KvLook)

namespace {

// Starts from a default KvLookLayer, so what has no parameter here, such as the levels' output
// range and the source mapping, stays at its default. Tests further down cover those on their own.
KvLookLayer layerWith(int colorType, KvVec3 color, KvVec3 bright, int filterPos, int strengthPreset,
                      float customStrength, int grayMode, int levelType, float min, float mid,
                      float max, int flip, int rotate)
{
    KvLookLayer l;
    l.settings.color.type = colorType;
    l.settings.color.values = color;
    // The three values are contrast, brightness and gamma, in that order; {0.3, 2.9, 1.7}
    // therefore means contrast 0.3, brightness 2.9 and gamma 1.7.
    l.settings.bright.values = bright;
    l.settings.filterPos = filterPos;
    l.filter.strengthPreset = strengthPreset;
    l.filter.customStrength = customStrength;
    l.filter.grayMode = grayMode;
    l.settings.levels.type = levelType;
    l.settings.levels.min = min;
    l.settings.levels.mid = mid;
    l.settings.levels.max = max;
    l.settings.orientation.flipDir = flip;
    l.settings.orientation.rotStep = rotate;
    return l;
}

// Keep start at or below end for looks that must be read back: lookFromJson refuses a blend whose
// start is above its end, while equal values pass.
KvBlendSettings blendWith(int type, float strength, float start, float end, int alignH, int alignV)
{
    KvBlendSettings b;
    b.type = type;
    b.strength = strength;
    b.start = start;
    b.end = end;
    b.alignH = alignH;
    b.alignV = alignV;
    return b;
}

// The look without the filter options that do not shape the image: a
// command line names only the options of the chosen filter.
KvLook withoutIdleFilterOptions(KvLook look)
{
    // The look is taken by value, and the pointers reach into that copy, so the caller's look
    // keeps its idle options.
    for (std::optional<KvLookLayer>* layer : {&look.primary, &look.secondary}) {
        // This tests the optional, not the pointer: a layer the look does not hold has no filter
        // to clean up.
        if (!*layer)
            continue;
        KvFilterSettings& f = (*layer)->filter;
        const int pos = (*layer)->settings.filterPos;
        const KvFilterSettings defaults;
        // The test relies on the convolution filters lying next to each other in the filter enum,
        // from Blur to Emboss. A filter of another kind placed between them would wrongly keep its
        // strength here.
        const bool convolution = pos >= KvFilterBlur && pos <= KvFilterEmboss;
        if (!convolution)
            f.strengthPreset = defaults.strengthPreset;
        // A custom strength counts only together with the Custom preset. Emboss with preset High
        // and custom strength 0.75 keeps High but goes back to the default custom strength, since
        // its command line has no place for the 0.75.
        if (!convolution || f.strengthPreset != KvImageFilterConvolveBase::Custom)
            f.customStrength = defaults.customStrength;
        if (pos != KvFilterConvertToGray)
            f.grayMode = defaults.grayMode;
    }
    return look;
}

// A value of field away from its default: the range's far end, or the
// table's last entry (its first when the last is the default).
void setAwayFromDefault(const KvField& field, KvLayerSettings& s)
{
    // The text has to be one the field accepts, or lookFromJson would refuse the look. So "linear"
    // is tried first, and "diffuse" serves a field that does not take it.
    if (field.kind == KvFieldKind::Text) {
        *field.text(s) = field.acceptsText(QStringLiteral("linear")) ? QStringLiteral("linear")
                                                                     : QStringLiteral("diffuse");
        return;
    }
    if (field.kind == KvFieldKind::Choice) {
        const KvChoiceTable& table = *field.choices;
        // The comparison is with the value s holds now, not with a stored default, so s must still
        // be at its defaults. A second call on the same settings would find the last entry in
        // place and go back to the first.
        const int last = (table.end() - 1)->id;
        *field.choice(s) = last != *field.choice(s) ? last : table.begin()->id;
        return;
    }
    const KvFloatRange& r = field.range;
    // Components get different values so that a mixed-up order shows: a range of 0 to 3 with
    // default 1 gives 3, 2.875 and 2.75. Steps of 0.125 are exact in binary and lose nothing when
    // written as text. If the default is already the maximum, every component gets the minimum
    // instead.
    for (int i = 0; i < field.count(); ++i)
        field.number(s)[i] = r.def != r.max ? r.max - float(i) * 0.125f : r.min;
}

// Applies the single-field version to a whole adjustment. The settings must come in with this
// adjustment at its defaults, for the reason given there.
void setAwayFromDefault(const KvAdjustment& adjustment, KvLayerSettings& s)
{
    for (const KvField& f : adjustment.fields) {
        // A Choice field without a table is written in its adjustment's own format. The
        // single-field version would dereference the null table, so the caller has to set such a
        // value itself.
        if (f.choices || f.kind != KvFieldKind::Choice)
            setAwayFromDefault(f, s);
    }
}

const int kCustom = KvImageFilterConvolveBase::Custom;
const int kGamma = KvImageFilterColorGray::Gamma;

} // namespace

// Qt Test runs each private slot as a test, after calling the slot of the same name ending in
// _data, if there is one, to fill the table that QFETCH reads from. A new slot must keep to that
// naming to get its rows.
class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    // Qt Test finds rows by name, so this forwards to the round trip's table. A row added there is
    // also run through kvedit, and must therefore be expressible as command-line options.
    void commandLineGivesTheLook_data() { roundTrip_data(); }
    void commandLineGivesTheLook();
    void shellQuoting_data();
    void shellQuoting();
    void handWrittenLook();
    void savedLookKeepsItsBytes();
    void everyRegisteredFieldTravels();
    void levelsRangeOnlyWhenFull();
    void sourceMappingOnlyAwayFromDefaults();
    void resetTouchesOnlyItsAdjustment();
    void refusals_data();
    void refusals();
    void files();
};

// A layer that is never assigned stays an empty optional, which is a different look from a layer
// present with default values. Rows of both kinds are here, so a reader or writer that mixes them
// up fails.
void TestLook::roundTrip_data()
{
    QTest::addColumn<KvLook>("look");

    KvLook primaryOnly;
    primaryOnly.primary = layerWith(ColorHsv, {1.5f, 0.25f, 2.75f}, {0.3f, 2.9f, 1.7f},
                                    KvFilterSharpen, kCustom, 0.3f, kGamma, LevelSaturation, 0.1f,
                                    0.45f, 0.95f, FlipVertical, Rotate270);
    QTest::newRow("primary: every layer field") << primaryOnly;

    // 1.0000001f is the next float above 1, and 0.123456789f needs eight digits to come back
    // unchanged, so a writer that rounds to fewer digits fails on this row. The levels' maximum
    // 0.2 lies below the mid point 0.5, which a look may hold.
    KvLook secondaryActive;
    secondaryActive.secondary = layerWith(
        ColorRgb, {0.0f, 3.0f, 1.0000001f}, {1, 1, 0.05f}, KvFilterConvertToGray, -1, 1.0f,
        KvImageFilterColorGray::Hue, LevelRed, 0.0f, 0.5f, 0.2f, FlipHorizontal, Rotate90);
    secondaryActive.activeLayer = SecondaryLayer;
    secondaryActive.blend = blendWith(BlendHorizontal, 0.123456789f, 0.1f, 0.9f, BlendFitHorizontal,
                                      BlendAlignBottom);
    QTest::newRow("secondary active, ramp blend, primary as loaded") << secondaryActive;

    // Emboss carries custom strength 0.75 although its preset is High. The JSON has to keep that
    // idle value, while the command line drops it, which is why the kvedit test compares with a
    // cleaned look.
    KvLook presets;
    presets.primary = layerWith(ColorRgb, {1, 1, 1}, {1, 1, 1}, KvFilterBlur,
                                KvImageFilterConvolveBase::Low, 1.0f, kGamma, LevelRgbAverage, 0,
                                0.5f, 1, FlipNone, Rotate180);
    presets.secondary = layerWith(ColorRgb, {1, 1, 1}, {2, 1, 1}, KvFilterEmboss,
                                  KvImageFilterConvolveBase::High, 0.75f, kGamma, LevelRgbHigh, 0,
                                  0.5f, 1, FlipNone, Rotate0);
    presets.blend = blendWith(BlendOverlay, 0.5f, 0.25f, 0.75f, BlendAlignHCenter,
                              BlendAlignVCenter);
    QTest::newRow("strength presets, overlay centred") << presets;

    // The default-built primary must come back as a present layer rather than an absent one. Start
    // and End are both 0.5, the closest the reader lets them get.
    KvLook untouchedDefaults;
    untouchedDefaults.primary = KvLookLayer();
    untouchedDefaults.secondary = layerWith(ColorRgb, {1, 1, 1}, {1, 1, 1}, KvFilterInvertColors,
                                            -1, 1.0f, kGamma, LevelBlue, 0.3f, 0.3f, 0.3f, FlipNone,
                                            Rotate0);
    untouchedDefaults.blend = blendWith(BlendMultiply, 0.0f, 0.5f, 0.5f, BlendAlignRight,
                                        BlendFitVertical);
    QTest::newRow("recomputed at defaults, invert, Start at End") << untouchedDefaults;

    // Values sit on the limits of their ranges, such as colour 0, brightness 3 and strength 1, so
    // a range check that wrongly leaves out its end point fails here.
    KvLook fullStrength;
    fullStrength.primary = layerWith(ColorHsv, {0, 0, 0}, {0, 0, 0}, KvFilterEdgeDetect, -1, 0.7f,
                                     kGamma, LevelGreen, 1, 1, 1, FlipNone, Rotate0);
    fullStrength.secondary = layerWith(ColorRgb, {1, 1, 1}, {3, 3, 3}, KvFilterSoften,
                                       KvImageFilterConvolveBase::Medium, 0.0f, kGamma, LevelRgbLow,
                                       0, 1, 0, FlipVertical, Rotate0);
    fullStrength.blend = blendWith(BlendAlpha, 1.0f, 0.0f, 1.0f, BlendAlignLeft, BlendAlignTop);
    QTest::newRow("full strength, range ends") << fullStrength;

    KvLook gray;
    gray.primary = layerWith(ColorRgb, {1, 1, 1}, {1, 1, 1}, KvFilterConvertToGray, -1, 1.0f,
                             KvImageFilterColorGray::Saturation, LevelValue, 0, 0.5f, 1, FlipNone,
                             Rotate0);
    gray.blend = blendWith(BlendSubtract, 1, 0.25f, 0.75f, BlendAlignLeft, BlendAlignTop);
    QTest::newRow("gray mode, subtract") << gray;
}

// Writes the look, reads it into a fresh one, and writes that again. The first comparison catches
// lost or altered values; the second catches text that differs although the values agree.
void TestLook::roundTrip()
{
    QFETCH(KvLook, look);
    const QByteArray json = lookToJson(look);
    KvLook read;
    QString error;
    QVERIFY2(lookFromJson(json, read, error), qPrintable(error));
    QVERIFY2(read == look, json.constData());
    QCOMPARE(lookToJson(read), json);
    // A look holds settings and no image names; those are given separately when the command line
    // is built.
    QVERIFY(!json.contains(".png"));
}

void TestLook::commandLineGivesTheLook()
{
    // kvedit saves the look its options give; no image is read for that.
    QFETCH(KvLook, look);
    // The image names are placeholders and no such files are created; the run succeeds because
    // saving a look does not open them.
    QStringList args = lookCommandArguments(look, "p.png", "s.png", "out.png");
    // The run below cuts off the last two arguments and puts --save-look in their place, so it
    // must first be certain that they are the output option and its value.
    QCOMPARE(args.mid(args.size() - 2), (QStringList{"--output", "out.png"}));
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.look");
    const KvToolRun run = runProgram(toolPath("kvedit", KVEDIT_PATH),
                                     args.mid(0, args.size() - 2)
                                         + QStringList{"--save-look", saved});
    QVERIFY2(run.status == 0, qPrintable(run.err + args.join(' ')));
    KvLook read;
    QString error;
    QVERIFY2(readLookFile(saved, read, error), qPrintable(error));
    // The comparison uses the cleaned look because options that the chosen filter ignores never
    // reach the command line, so kvedit cannot give them back.
    QVERIFY2(read == withoutIdleFilterOptions(look), qPrintable(args.join(' ')));
}

// An empty second column means that no exact spelling is expected and the word is checked only by
// passing it through the shell. The row for the empty word expects two quotes, so it is not
// mistaken for such a row.
void TestLook::shellQuoting_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain path") << "/renders/shot_010/r.0001.png"
                                << "/renders/shot_010/r.0001.png";
    QTest::newRow("option value") << "hsv:1.5,0.8,1"
                                  << "hsv:1.5,0.8,1";
    QTest::newRow("space") << "Render 1.png"
                           << "'Render 1.png'";
    // Nothing can be escaped inside single quotes, so the quoted part ends after "it", an escaped
    // quote follows, and a new quoted part holds "s.png". The shell joins the three into one word.
    QTest::newRow("single quote") << "it's.png"
                                  << "'it'\\''s.png'";
    QTest::newRow("empty") << ""
                           << "''";
    // Left unquoted, these characters would be expanded or run by the shell; printf has to receive
    // them as plain text.
    QTest::newRow("shell syntax") << "$(rm -rf ~);`x`|&>*?[a]{b}\\\"#!"
                                  << "";
    QTest::newRow("newline and tab") << "a\nb\tc"
                                     << "";
    // The shell expands a tilde at the start of an unquoted word to the home directory, so the
    // word needs quotes although it has no space.
    QTest::newRow("leading tilde") << "~/a.png"
                                   << "'~/a.png'";
    QTest::newRow("non-ASCII") << QString::fromUtf8("caf\xc3\xa9 \xe2\x9c\x93.png") << "";
}

void TestLook::shellQuoting()
{
    QFETCH(QString, word);
    QFETCH(QString, quoted);
    if (!quoted.isEmpty())
        QCOMPARE(shellQuoted(word), quoted);
    // The shell gives back the very word, whatever it holds.
    const KvToolRun run = runProgram("/bin/sh",
                                     {"-c", "printf '%s|' " + shellCommandLine({word, "x"})});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, word + "|x|");
}

// Builds the expected look by hand from defaults, so a key the document leaves out must read as
// the default, and a partial object such as the blend must leave its other members alone.
void TestLook::handWrittenLook()
{
    // Only what differs from the editor's defaults; numbers as people type them.
    const QByteArray json = R"({
        "format": "render-editor-look", "version": 1,
        "active": "secondary",
        "primary": {"gamma": 1.2, "filter": {"name": "blur", "strength": "custom",
                    "customStrength": 0.3}, "rotate": 90},
        "secondary": {},
        "blend": {"type": "add", "alignV": "fit"}
    })";
    KvLook look;
    QString error;
    QVERIFY2(lookFromJson(json, look, error), qPrintable(error));
    KvLook expected;
    expected.activeLayer = SecondaryLayer;
    expected.primary.emplace();
    // Gamma is the third of the bright values; the JSON names it on its own, beside contrast and
    // brightness.
    expected.primary->settings.bright.values[2] = 1.2f;
    expected.primary->settings.filterPos = KvFilterBlur;
    expected.primary->filter.strengthPreset = kCustom;
    expected.primary->filter.customStrength = 0.3f;
    // The document gives degrees and the settings hold a step, so 90 has to become Rotate90.
    expected.primary->settings.orientation.rotStep = Rotate90;
    // An empty object still creates the layer, with defaults throughout; leaving the key out would
    // leave the optional empty, and the comparison would fail.
    expected.secondary.emplace();
    expected.blend.type = BlendAdd;
    expected.blend.alignV = BlendFitVertical;
    QVERIFY(look == expected);
}

void TestLook::savedLookKeepsItsBytes()
{
    // A look as the editor and kvedit save it, every kind of field away
    // from its default: it reads and writes back to the very same bytes,
    // and the command line it copies as is this one.
    const QByteArray saved = R"({
    "active": "secondary",
    "blend": {
        "alignH": "fit",
        "alignV": "bottom",
        "end": 0.75,
        "start": 0.1,
        "strength": 0.12345679,
        "type": "horizontal"
    },
    "format": "render-editor-look",
    "primary": {
        "brightness": 1.1,
        "color": {
            "type": "hsv",
            "values": [
                0.5,
                1.5,
                2
            ]
        },
        "contrast": 0.3,
        "filter": {
            "customStrength": 0.25,
            "name": "emboss",
            "strength": "custom"
        },
        "flip": "vertical",
        "gamma": 2,
        "levels": {
            "max": 0.9,
            "mid": 0.4,
            "min": 0.1,
            "type": "red"
        },
        "rotate": 270
    },
    "secondary": {
        "brightness": 1,
        "color": {
            "type": "rgb",
            "values": [
                1,
                1,
                1
            ]
        },
        "contrast": 1,
        "filter": {
            "grayMode": "hue",
            "name": "gray"
        },
        "flip": "none",
        "gamma": 1,
        "levels": {
            "max": 1,
            "mid": 0.5,
            "min": 0,
            "type": "low"
        },
        "rotate": 0
    },
    "version": 1
}
)";
    KvLook look;
    QString error;
    QVERIFY2(lookFromJson(saved, look, error), qPrintable(error));
    // Pins the exact layout: keys in alphabetical order, four spaces of indent, a newline at the
    // end, and numbers in the few digits that give the same float back, such as 0.12345679.
    // Changing any of these would rewrite users' saved looks.
    QCOMPARE(lookToJson(look), saved);
    // Values at their defaults are left out: there is no --end for 0.75, and the secondary gets no
    // colour option. Its levels do appear, since the type low is not the default although the
    // three numbers are. Layer options follow the image they belong to, so their order matters.
    QCOMPARE(
        shellCommandLine(lookCommandArguments(look, "p.png", "s.png", "o.png")),
        QStringLiteral("--primary p.png --color hsv:0.5,1.5,2 --contrast 0.3 --brightness 1.1 "
                       "--gamma 2 --filter emboss:0.25 --levels red:0.1,0.4,0.9 --flip "
                       "vertical --rotate 270 --secondary s.png --filter gray:hue --levels "
                       "low:0,0.5,1 --active secondary --blend horizontal --strength "
                       "0.12345679 --start 0.1 --align-h fit --align-v bottom --output o.png"));
}

// Loops over the registry instead of a fixed list, so a newly registered field is tested without a
// change here. Each failure message starts from the adjustment's id and the field's key.
void TestLook::everyRegisteredFieldTravels()
{
    // Each field of each adjustment, alone away from its default, comes
    // back from a look and from the options the command line names.
    for (const KvAdjustment* adj : adjustments()) {
        for (const KvField& field : adj->fields) {
            if (field.kind == KvFieldKind::Choice && !field.choices)
                continue; // chosen by an own format, tested on its own
            const QString what = QLatin1String(adj->id) + '.' + QLatin1String(field.key);
            KvLook look;
            setAwayFromDefault(field, look.primary.emplace().settings);
            // Makes sure the value really moved; a look still at its defaults would pass the
            // comparisons below without testing the field.
            QVERIFY2(look.primary->settings != KvLayerSettings(), qPrintable(what));

            KvLook read;
            QString error;
            QVERIFY2(lookFromJson(lookToJson(look), read, error), qPrintable(what + error));
            QVERIFY2(read == look, qPrintable(what));

            // The arguments come as pairs of option and value, which is why the count must be even
            // before the loop steps by two.
            const QStringList args = adjustmentArguments(*look.primary);
            QVERIFY2(!args.isEmpty() && args.size() % 2 == 0, qPrintable(what));
            // The options are applied one after another to a layer at its defaults. Comparing the
            // whole layer afterwards shows both that the field arrived and that no other one was
            // disturbed.
            KvLookLayer parsed;
            for (int i = 0; i < args.size(); i += 2) {
                QString expected;
                QVERIFY2(parseAdjustmentOption(args[i], args[i + 1], parsed, expected),
                         qPrintable(args.join(' ') + ": " + expected));
            }
            QVERIFY2(parsed == *look.primary, qPrintable(args.join(' ')));
        }
    }
}

void TestLook::levelsRangeOnlyWhenFull()
{
    // Looks written before the output range existed are Source Range: the
    // key is written for Full Range alone, and the command line names it the
    // same way, apart from the levels' own option.
    KvLook look;
    look.primary.emplace();
    QVERIFY(!lookToJson(look).contains("outputRange"));
    // The lambda captures the look by reference and builds the options anew on each call, so it
    // follows the changes made further down.
    const auto options = [&] { return adjustmentArguments(*look.primary).join(' '); };
    QVERIFY(!options().contains("--levels"));

    look.primary->settings.levels.outputRange = LevelsFullRange;
    const QByteArray json = lookToJson(look);
    QVERIFY2(json.contains(R"("levels": {)") && json.contains(R"("outputRange": "full")"),
             json.constData());
    // The trailing space tells the levels' own option apart from --levels-range, which begins with
    // the same letters.
    QVERIFY2(options().contains("--levels-range full") && !options().contains("--levels "),
             qPrintable(options()));
    // With the mid point away from 0.5 the levels need their own option as well. It names type and
    // range in full, giving value:0,0.25,1, though only the mid point differs from the defaults.
    look.primary->settings.levels.mid = 0.25f;
    QVERIFY2(options().contains("--levels value:0,0.25,1 --levels-range full"),
             qPrintable(options()));

    // A levels object that holds nothing but the output range must leave the type at Value.
    KvLook read;
    QString error;
    QVERIFY2(lookFromJson(R"({"format": "render-editor-look", "version": 1,
                              "primary": {"levels": {"outputRange": "full"}}})",
                          read, error),
             qPrintable(error));
    QCOMPARE(read.primary->settings.levels.outputRange, int(LevelsFullRange));
    QCOMPARE(read.primary->settings.levels.type, int(LevelValue));
}

void TestLook::sourceMappingOnlyAwayFromDefaults()
{
    // Looks written before the mapping existed keep their bytes: no
    // "source" object, and no option, until a value leaves its default.
    KvLook look;
    look.primary.emplace().settings.bright.values[0] = 1.5f;
    QVERIFY(!lookToJson(look).contains("source"));
    QCOMPARE(adjustmentArguments(*look.primary), QStringList({"--contrast", "1.5"}));

    // This is a reference into the look's layer, so the assignments through it change the look
    // that is written and compared below.
    KvSourceSettings& source = look.primary->settings.source;
    source.exposure = -2.5f;
    source.view = QStringLiteral("ocio:sRGB/Film");
    source.layer = QStringLiteral("diffuse");
    const QByteArray json = lookToJson(look);
    // The text fixes the order of the keys, and the closing brace right after "view" shows that
    // the display gamma, still at its default, is not written.
    QVERIFY2(json.contains(R"("source": {
            "exposure": -2.5,
            "layer": "diffuse",
            "view": "ocio:sRGB/Film"
        })"),
             json.constData());
    KvLook read;
    QString error;
    QVERIFY2(lookFromJson(json, read, error), qPrintable(error));
    QVERIFY(read == look);
    QCOMPARE(adjustmentArguments(*look.primary),
             QStringList({"--exposure", "-2.5", "--view", "ocio:sRGB/Film", "--layer", "diffuse",
                          "--contrast", "1.5"}));
    // Assigning through the reference puts the whole source mapping back to its defaults, so that
    // the display gamma is then its only changed value.
    source = KvSourceSettings();
    source.gamma = 2.2f;
    // Only the first two arguments are looked at, since the contrast set at the start still adds
    // its own pair after the source options.
    QCOMPARE(adjustmentArguments(*look.primary).mid(0, 2), QStringList({"--display-gamma", "2.2"}));
    // The source settings have one option for each value and none for the group, unlike the JSON,
    // which gathers them in one object.
    QVERIFY(!adjustmentOptionNames().contains("--source"));
}

void TestLook::resetTouchesOnlyItsAdjustment()
{
    // Every word of the settings belongs to a registered field, so that the
    // comparison, the looks and the resets see all of them.
    const int bytes = registeredSettingWords() * int(sizeof(quint32));
    const int align = int(alignof(KvLayerSettings));
    QCOMPARE((bytes + align - 1) / align * align, int(sizeof(KvLayerSettings)));

    KvLayerSettings changed;
    for (const KvAdjustment* adj : adjustments())
        setAwayFromDefault(*adj, changed);
    // The filter position is a choice without a table, which setAwayFromDefault skips, so it is
    // set by hand.
    changed.filterPos = KvFilterSoften;
    for (const KvAdjustment* adj : adjustments()) {
        KvLayerSettings reset = changed;
        resetAdjustment(*adj, reset);
        // Its own fields at their defaults again ...
        KvLayerSettings expected = KvLayerSettings();
        for (const KvAdjustment* other : adjustments()) {
            if (other != adj) {
                setAwayFromDefault(*other, expected);
                // The filter position follows the adjustment with its own format: it is expected
                // to survive while another adjustment is reset, and to be back at its default when
                // that one is.
                if (other->ownFormat)
                    expected.filterPos = changed.filterPos;
            }
        }
        // ... and every other adjustment's as they were.
        QVERIFY2(reset == expected, adj->id);
        // Guards against a reset that does nothing for an adjustment whose fields were never moved
        // away, where the comparison above would prove nothing.
        QVERIFY2(reset != changed, adj->id);
    }
}

// The messages are fragments to be found in the error, so a row can stop before a long list of
// choices. Most of them name the full path of the key, which tells someone writing a look by hand
// where to search.
void TestLook::refusals_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    const QByteArray head = R"("format": "render-editor-look", "version": 1)";
    // Puts a valid format and version in front of the given members, so that the refusal comes
    // from the member under test and not from the head.
    const auto with = [&](const char* rest) { return "{" + head + ", " + rest + "}"; };

    QTest::newRow("not JSON") << QByteArray(R"({"format": )") << "not valid JSON";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "must be an object";
    QTest::newRow("another format")
        << QByteArray(R"({"format": "lut", "version": 1})") << "not a look";
    QTest::newRow("newer version")
        << QByteArray(R"({"format": "render-editor-look", "version": 2})")
        << "version 2 is not known here (only 1 is)";
    QTest::newRow("no version") << QByteArray(R"({"format": "render-editor-look"})")
                                << "version missing";
    QTest::newRow("unknown key") << with(R"("exposure": 2)") << "unknown key 'exposure'";
    QTest::newRow("unknown nested key")
        << with(R"("primary": {"color": {"hue": 1}})") << "unknown key 'primary.color.hue'";
    // A look does not name images, so even a plausible file key is refused instead of being
    // silently ignored.
    QTest::newRow("image name") << with(R"("secondary": {"file": "a.png"})")
                                << "unknown key 'secondary.file'";
    QTest::newRow("out of range") << with(R"("primary": {"gamma": 3.5})")
                                  << "'primary.gamma' must be a number from 0 to 3";
    QTest::newRow("number as text")
        << with(R"("blend": {"strength": "1"})") << "'blend.strength' must be a number";
    QTest::newRow("two colour values") << with(R"("primary": {"color": {"values": [1, 2]}})")
                                       << "'primary.color.values' must be three numbers";
    // An array of the right length is still checked value by value; here the third one, -0.5, is
    // below 0, and the message names the array as a whole.
    QTest::newRow("colour value out of range")
        << with(R"("primary": {"color": {"values": [1, 2, -0.5]}})")
        << "'primary.color.values' must be a number from 0 to 3";
    QTest::newRow("unknown blend")
        << with(R"("blend": {"type": "screen"})") << "'blend.type' must be one of none,";
    QTest::newRow("unknown rotation")
        << with(R"("primary": {"rotate": 45})") << "'primary.rotate' must be one of 0, 90";
    QTest::newRow("strength on invert")
        << with(R"("primary": {"filter": {"name": "invert", "strength": "low"}})")
        << "'primary.filter.strength' does not apply to the filter invert";
    QTest::newRow("unknown strength")
        << with(R"("primary": {"filter": {"name": "blur", "strength": "max"}})")
        << "'primary.filter.strength' must be one of full, low, medium, high, custom";
    QTest::newRow("gray mode on blur")
        << with(R"("primary": {"filter": {"name": "blur", "grayMode": "hue"}})")
        << "'primary.filter.grayMode' does not apply to the filter blur";
    QTest::newRow("custom strength out of range")
        << with(R"("primary": {"filter": {"name": "blur", "customStrength": 2}})")
        << "'primary.filter.customStrength' must be a number from 0 to 1";
    QTest::newRow("levels type the menu does not offer")
        << with(R"("secondary": {"levels": {"type": 9}})") << "'secondary.levels.type' is no";
    QTest::newRow("unknown levels range")
        << with(R"("primary": {"levels": {"outputRange": "half"}})")
        << "'primary.levels.outputRange' must be one of source, full";
    // Both numbers are within range by themselves; it is their order that is refused, so the check
    // has to see the two together.
    QTest::newRow("Start above End") << with(R"("blend": {"start": 0.8, "end": 0.2})")
                                     << "'blend.start' must not be above 'blend.end'";
    QTest::newRow("unknown view") << with(R"("primary": {"source": {"view": "rec709"}})")
                                  << "'primary.source.view' must be srgb, gamma2.2, linear or "
                                     "ocio:DISPLAY/VIEW";
    QTest::newRow("layer as a number") << with(R"("primary": {"source": {"layer": 2}})")
                                       << "'primary.source.layer' must be a text";
    QTest::newRow("exposure out of range")
        << with(R"("secondary": {"source": {"exposure": 10.5}})")
        << "'secondary.source.exposure' must be a number from -10 to 10";
    QTest::newRow("source key") << with(R"("primary": {"source": {"channel": "r"}})")
                                << "unknown key 'primary.source.channel'";
    QTest::newRow("active layer") << with(R"("active": "third")")
                                  << "'active' must be one of primary, secondary";
}

void TestLook::refusals()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    KvLook look;
    // Sets a value other than the default as a marker, because a reader that reset or half filled
    // the look would otherwise go unnoticed.
    look.blend.type = BlendVertical;
    QString error;
    QVERIFY(!lookFromJson(json, look, error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // A refused document must leave the caller's look alone, so the marker is still there and no
    // layer has appeared, even in rows whose fault lies deep inside a layer. The cast gives
    // QCOMPARE two operands of the same type.
    QCOMPARE(look.blend.type, int(BlendVertical));
    QVERIFY(!look.primary && !look.secondary);
}

// Goes through real files in a temporary folder, which is removed together with its contents when
// dir goes out of scope.
void TestLook::files()
{
    QTemporaryDir dir;
    KvLook look;
    look.primary.emplace();
    look.primary->settings.bright.values[0] = 0.6f;
    const QString path = dir.filePath("grade.look");
    QString error;
    QVERIFY2(writeLookFile(path, look, error), qPrintable(error));
    KvLook read;
    QVERIFY2(readLookFile(path, read, error), qPrintable(error));
    QVERIFY(read == look);

    QVERIFY(!readLookFile(dir.filePath("none.look"), read, error));
    QVERIFY2(error.startsWith(QStringLiteral("cannot read '%1'").arg(dir.filePath("none.look"))),
             qPrintable(error));
    // Writing does not create missing folders; it fails and says so.
    QVERIFY(!writeLookFile(dir.filePath("no/such/folder.look"), look, error));
    QVERIFY(error.startsWith("cannot write"));
    // The failed read and the failed write must leave nothing behind, and the successful write no
    // helper file beside its result.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"grade.look"});
    QFile broken(path);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(R"({"format": "render-editor-look", "version": 1, "gain": 2})");
    // Closing flushes the text to disk; without it the read below could find the file still empty
    // and report another error.
    broken.close();
    QVERIFY(!readLookFile(path, read, error));
    // Errors in the content get the file's path in front, so the caller can show the message as it
    // is.
    QCOMPARE(error, QStringLiteral("'%1': unknown key 'gain'").arg(path));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLook)
#include "tst_look.moc"
