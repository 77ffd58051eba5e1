// The Filters adjustment: the filter chosen from the list and the options
// its kind takes. Its look object and its option follow the filter chosen:
// a convolution takes a strength, Convert To Gray a mode, Invert nothing.
#include "editing/adjustment.h"
#include "editing/adjustmentoptions.h"
#include "editing/adjustmentstage.h"
#include "editing/filtertable.h"
#include "editing/lookpreset.h"
#include "editing/lookreader.h"

#include <QJsonObject>

namespace {

// A look's strength names: a new filter's full strength, the presets by
// their command-line names, and custom, whose value is a key of its own.
const KvChoice kLookStrengthChoices[] = {
    {-1, "Full", "full"},
    kStrengthChoices[0],
    kStrengthChoices[1],
    kStrengthChoices[2],
    {KvImageFilterConvolveBase::Custom, "Custom", "custom"},
};
// Stands in a look for a position without a table row; readName turns it back into -1.
const char* const kNoFilter = "none";

// Lists the names in table order for the messages about an unknown filter.
QStringList allFilterNames()
{
    QStringList names;
    for (const KvFilterRow& row : kFilterRows)
        names << QLatin1String(row.choice.cliName);
    return names;
}

// An id without a table row is given as its bare number, so that a message or an option value
// still shows which one it was.
QString filterName(int pos)
{
    const KvFilterRow* row = filterRow(pos);
    return row ? QLatin1String(row->choice.cliName) : QString::number(pos);
}

KvFilterKind kindOf(int pos)
{
    const KvFilterRow* row = filterRow(pos);
    // No filter takes no option, as Invert Colors.
    return row ? row->kind : KvFilterKind::Invert;
}

// Writes only the keys that the filter's kind takes, because readLook refuses a look that carries
// the keys of another kind.
void writeLook(const KvLookLayer& layer, QJsonObject& out)
{
    const int pos = layer.settings.filterPos;
    const KvFilterRow* row = filterRow(pos);
    out[QLatin1String("name")] = row ? QLatin1String(row->choice.cliName)
                                     : QLatin1String(kNoFilter);
    if (isConvolutionFilter(pos)) {
        out[QLatin1String("strength")] = choiceName(kLookStrengthChoices,
                                                    layer.filter.strengthPreset);
        // Written under every preset, not just Custom, so a number entered earlier is kept in the
        // look while a named preset is chosen.
        out[QLatin1String("customStrength")] = lookNumber(layer.filter.customStrength);
    } else if (row && row->kind == KvFilterKind::Gray) {
        out[QLatin1String("grayMode")] = choiceName(kGrayModeChoices, layer.filter.grayMode);
    }
}

// A missing name means the same as "none" and succeeds with pos at -1. On an unknown name the
// reader records the failure and pos keeps its value.
bool readName(KvLookReader& r, const QJsonObject& object, const QString& at, int& pos)
{
    const QJsonValue value = object.value(QLatin1String("name"));
    if (value.toString() == QLatin1String(kNoFilter) || value.isUndefined()) {
        pos = -1;
        return true;
    }
    const QString text = KvLookReader::choiceText(value);
    // An empty text is not looked up at all and ends in the same failure as an unknown name.
    const KvFilterRow* row = text.isEmpty() ? nullptr : filterRowNamed(text);
    if (row) {
        pos = row->choice.id;
        return true;
    }
    return r.notOneOf(at, "name", allFilterNames());
}

bool readLook(KvLookReader& r, const QJsonObject& object, const QString& at, KvLookLayer& out)
{
    // A reference into out: once readName has run, every check below, and the message in refuse,
    // sees the filter just read. The name therefore has to be read before the options.
    int& pos = out.settings.filterPos;
    if (!r.onlyKeys(object, at, {"name", "strength", "customStrength", "grayMode"})
        || !readName(r, object, at, pos))
        return false;
    const auto refuse = [&](const char* key) {
        return r.fail(QStringLiteral("'%1' does not apply to the filter %2")
                          .arg(KvLookReader::path(at, QLatin1String(key)),
                               pos < 0 ? QLatin1String(kNoFilter) : filterName(pos)));
    };
    KvFilterSettings& f = out.filter;
    // Keys of another kind are refused rather than ignored. The number call further down runs for
    // every kind, but by then customStrength can be present only for a convolution.
    if (!isConvolutionFilter(pos)) {
        if (!object.value(QLatin1String("strength")).isUndefined())
            return refuse("strength");
        if (object.contains(QLatin1String("customStrength")))
            return refuse("customStrength");
    } else if (!r.choice(object, at, "strength", kLookStrengthChoices, f.strengthPreset)) {
        return false;
    }
    if (!r.number(object, at, "customStrength", KvFilterSettings::customStrengthRange,
                  f.customStrength))
        return false;
    // kindOf gives Invert when no filter is chosen, so grayMode beside "none" is refused as well.
    if (kindOf(pos) != KvFilterKind::Gray && object.contains(QLatin1String("grayMode")))
        return refuse("grayMode");
    return r.choice(object, at, "grayMode", kGrayModeChoices, f.grayMode);
}

// Takes NAME or NAME:ARG; "gray:hue" splits into the name "gray" and the argument "hue". On
// failure, expected receives the accepted form, and the layer may already have been changed: its
// filter options are back at their defaults, and the position is set if the name was known.
bool parseOption(const QString& value, KvLookLayer& layer, QString& expected)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? value : value.left(colon);
    int& pos = layer.settings.filterPos;
    // A filter chosen here starts from its own defaults, whatever a look set.
    KvFilterSettings& filter = layer.filter;
    filter = KvFilterSettings();
    const KvFilterRow* row = filterRowNamed(name);
    if (!row) {
        expected = allFilterNames().join(QLatin1Char('|'));
        return false;
    }
    pos = row->choice.id;
    // Only a value without a colon ends here. "invert:" goes on with an empty argument and is
    // refused, as Invert takes none.
    if (colon < 0)
        return true;
    const QString arg = value.mid(colon + 1);
    switch (row->kind) {
    case KvFilterKind::Invert:
        expected = QStringLiteral("invert with no option");
        return false;
    case KvFilterKind::Gray:
        if (lookUpChoice(kGrayModeChoices, arg, filter.grayMode))
            return true;
        expected = QStringLiteral("gray[:%1]").arg(choiceNames(kGrayModeChoices));
        return false;
    case KvFilterKind::Convolution:
        break;
    }
    // Preset names are tried first, and only an argument that is none of them is read as a number.
    if (lookUpChoice(kStrengthChoices, arg, filter.strengthPreset))
        return true;
    if (!parseOptionNumber(arg, KvFilterSettings::customStrengthRange, filter.customStrength)) {
        expected = QStringLiteral("%1[:%2|S], S from %3")
                       .arg(name, choiceNames(kStrengthChoices),
                            rangeText(KvFilterSettings::customStrengthRange));
        return false;
    }
    // Without this the number would be stored but not used as the strength: optionValue, for one,
    // writes customStrength only under the Custom preset.
    filter.strengthPreset = KvImageFilterConvolveBase::Custom;
    return true;
}

// The counterpart of parseOption: builds the text that chooses the same filter and option again.
// Empty when no filter is chosen.
QString optionValue(const KvLookLayer& layer)
{
    const int pos = layer.settings.filterPos;
    if (pos < 0)
        return QString();
    const QString value = filterName(pos);
    // A position without a table row falls under Invert here, so its number is returned with no
    // option after it.
    switch (kindOf(pos)) {
    case KvFilterKind::Gray:
        return value + QLatin1Char(':') + choiceName(kGrayModeChoices, layer.filter.grayMode);
    case KvFilterKind::Invert:
        return value;
    case KvFilterKind::Convolution:
        break;
    }
    // Custom has to be handled before the table lookup, since kStrengthChoices holds only the
    // three named presets. A preset of Low gives the name followed by ":low", Custom the name
    // followed by the number.
    const int preset = layer.filter.strengthPreset;
    if (preset == KvImageFilterConvolveBase::Custom)
        return value + QLatin1Char(':') + lookNumberText(layer.filter.customStrength);
    if (const KvChoice* c = KvChoiceTable(kStrengthChoices).byId(preset))
        return value + QLatin1Char(':') + QLatin1String(c->cliName);
    return value; // the filter's own full strength
}

QString usage()
{
    // Gray is prepended and Invert appended, so the gray form leads the line whatever the order of
    // the table. Convolutions are left out, as they share the first usage line.
    QStringList others;
    for (const KvFilterRow& row : kFilterRows) {
        if (row.kind == KvFilterKind::Gray)
            others.prepend(QLatin1String(row.choice.cliName) + QStringLiteral("[:")
                           + choiceNames(kGrayModeChoices) + QLatin1Char(']'));
        else if (row.kind == KvFilterKind::Invert)
            others << QLatin1String(row.choice.cliName);
    }
    // One arg call with all four texts replaces the markers in a single pass, so a percent sign
    // within an inserted text is not taken for a marker.
    return QStringLiteral("  --filter %1[:%2|S]\n"
                          "                                        (S from %3 is a Custom "
                          "strength)\n"
                          "  --filter %4\n")
        .arg(filterNames(KvFilterKind::Convolution, QLatin1Char('|')),
             choiceNames(kStrengthChoices), rangeText(KvFilterSettings::customStrengthRange),
             others.join(QStringLiteral(" | ")));
}

void filterStage(const KvStage& stage)
{
    // The same image in and out: a filter that can works in place, so no
    // third image is held beside the source and its input.
    if (stage.filter)
        stage.filter->applyFilter(&stage.adjusted, &stage.adjusted, 0);
}

// Filled by position: look writer, look reader, option parser, option writer, usage text. The
// writer and reader of each pair must change together, or a saved look or a printed option no
// longer reads back.
const KvAdjustmentFormat kFormat{writeLook, readLook, parseOption, optionValue, usage};

// Only the filter's position is a field, as it alone lies in KvLayerSettings. Strength and gray
// mode lie in KvLookLayer's filter settings and go through kFormat.
const KvField kFields[] = {
    {"name",
     "Filters",
     KvFieldKind::Choice,
     {},
     std::nullopt,
     nullptr,
     [](KvLayerSettings& s) { return &s.filterPos; }},
};

} // namespace

// The reset touches only the position; KvEditLayer::resetAdjustment then drops its filter pointer
// when the position is negative. The three texts that the Color adjustment fills in stay null
// here, because kFormat supplies the parsing and the usage.
extern const KvAdjustment kFilterAdjustment{
    "filters",
    "Filters",
    "filter",
    kFields,
    [](KvLayerSettings& s) { s.filterPos = KvLayerSettings().filterPos; },
    filterStage,
    nullptr,
    nullptr,
    nullptr,
    &kFormat,
};
