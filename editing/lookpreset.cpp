// The look document: writing every field, reading it back strictly.
#include "editing/lookpreset.h"

#include "editing/editorstate.h"
#include "fileio/safefilewriter.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <initializer_list>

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
// Stands for a filterPos of -1, which has no row in kFilterChoices, so writing and reading both
// handle it apart from the table.
const char* const kNoFilter = "none";

bool isConvolution(int pos)
{
    // Relies on the convolution filters having neighbouring ids from Blur to Emboss; another kind
    // of filter given an id between them would be taken for a convolution.
    return pos >= KvFilterBlur && pos <= KvFilterEmboss;
}

// Converted straight to double, 0.3f would be 0.30000001192092896 and the file would show all
// those digits.
QJsonValue number(float value)
{
    // The double nearest the shortest text, so the file shows "0.3", which
    // reads back as the very same float.
    return lookNumberText(value).toDouble();
}

QString name(KvChoiceTable table, int id)
{
    const KvChoice* c = table.byId(id);
    return c ? QLatin1String(c->cliName) : QString::number(id);
}

// Settings at their defaults are written too. The filter's options are the exception: only those
// of the chosen filter's kind go out, because Reader::filter refuses the others.
QJsonObject layerToJson(const KvLookLayer& layer)
{
    const KvLayerSettings& s = layer.settings;
    QJsonObject color;
    color[QLatin1String("type")] = name(kColorTypeChoices, s.color.type);
    color[QLatin1String("values")] = QJsonArray{
        number(s.color.values[0]), number(s.color.values[1]), number(s.color.values[2])};
    QJsonObject filter;
    const KvChoice* chosen = KvChoiceTable(kFilterChoices).byId(s.filterPos);
    filter[QLatin1String("name")] = chosen ? QLatin1String(chosen->cliName)
                                           : QLatin1String(kNoFilter);
    if (isConvolution(s.filterPos)) {
        filter[QLatin1String("strength")] = name(kLookStrengthChoices, layer.filter.strengthPreset);
        // Written for every strength, not just custom, so the number is kept while a preset is in
        // use.
        filter[QLatin1String("customStrength")] = number(layer.filter.customStrength);
    } else if (s.filterPos == KvFilterConvertToGray) {
        filter[QLatin1String("grayMode")] = name(kGrayModeChoices, layer.filter.grayMode);
    }
    QJsonObject levels;
    // byId gives a pointer, used here as a yes or no. An id without a name goes out as a JSON
    // number, not as text.
    const bool namedType = KvChoiceTable(kLevelTypeChoices).byId(s.levels.type);
    levels[QLatin1String("type")] = namedType ? QJsonValue(name(kLevelTypeChoices, s.levels.type))
                                              : QJsonValue(s.levels.type);
    levels[QLatin1String("min")] = number(s.levels.min);
    levels[QLatin1String("mid")] = number(s.levels.mid);
    levels[QLatin1String("max")] = number(s.levels.max);

    QJsonObject out;
    out[QLatin1String("color")] = color;
    out[QLatin1String("contrast")] = number(s.bright.values[0]);
    out[QLatin1String("brightness")] = number(s.bright.values[1]);
    out[QLatin1String("gamma")] = number(s.bright.values[2]);
    out[QLatin1String("filter")] = filter;
    out[QLatin1String("levels")] = levels;
    out[QLatin1String("flip")] = name(kFlipChoices, s.orientation.flipDir);
    // The rotation names are numbers written as text, so "90" becomes the JSON number 90, which
    // Reader::choice turns back into "90" for its lookup.
    out[QLatin1String("rotate")] = name(kRotationChoices, s.orientation.rotStep).toInt();
    return out;
}

// Reads one object of the document, naming each key by its path
// ("primary.levels.min") in what it refuses.
class Reader
{
public:
    // Keeps a reference to the caller's string, which must outlive the reader; a refusal writes
    // its message straight into it.
    explicit Reader(QString& error) : m_error(error) { }

    bool look(const QJsonObject& root, KvLook& look);

private:
    // Returns false so that a check can store its message and give up in one statement. The
    // callers pass the false straight up, so the first refusal is the one reported.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }
    // Keys of the root have an empty parent and get no leading dot: "blend" stays "blend".
    static QString path(const QString& parent, const QString& key)
    {
        return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
    }
    bool onlyKeys(const QJsonObject& object, const QString& at,
                  std::initializer_list<const char*> keys);
    bool object(const QJsonObject& parent, const QString& at, const char* key, QJsonObject& out,
                bool& present);
    bool number(const QJsonObject& parent, const QString& at, const char* key,
                const KvFloatRange& range, float& out);
    bool numberValue(const QJsonValue& value, const QString& at, const KvFloatRange& range,
                     float& out);
    bool choice(const QJsonObject& parent, const QString& at, const char* key, KvChoiceTable table,
                int& out);
    bool layer(const QJsonObject& object, const QString& at, KvLookLayer& out);
    bool filter(const QJsonObject& object, const QString& at, KvLookLayer& out);
    bool levels(const QJsonObject& object, const QString& at, KvLevelSettings& out);
    bool blend(const QJsonObject& object, KvBlendSettings& out);

    QString& m_error;
};

bool Reader::onlyKeys(const QJsonObject& object, const QString& at,
                      std::initializer_list<const char*> keys)
{
    // A misspelled key is refused instead of quietly leaving a default in place: "gama" in the
    // primary layer gives "unknown key 'primary.gama'".
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : keys)
            known = known || it.key() == QLatin1String(k);
        if (!known)
            return fail(QStringLiteral("unknown key '%1'").arg(path(at, it.key())));
    }
    return true;
}

bool Reader::object(const QJsonObject& parent, const QString& at, const char* key, QJsonObject& out,
                    bool& present)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    // A missing key is no error: the result is true with present false, and out keeps what it
    // held, so callers must test present before using it. A JSON null counts as present and is
    // refused as not being an object.
    present = !value.isUndefined();
    if (!present)
        return true;
    if (!value.isObject())
        return fail(QStringLiteral("'%1' must be an object").arg(path(at, QLatin1String(key))));
    out = value.toObject();
    return true;
}

bool Reader::numberValue(const QJsonValue& value, const QString& at, const KvFloatRange& range,
                         float& out)
{
    const double v = value.toDouble();
    if (!value.isDouble() || !std::isfinite(v) || !range.contains(v))
        return fail(QStringLiteral("'%1' must be a number from %2 to %3")
                        .arg(at, lookNumberText(range.min), lookNumberText(range.max)));
    out = float(v);
    return true;
}

bool Reader::number(const QJsonObject& parent, const QString& at, const char* key,
                    const KvFloatRange& range, float& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    // A missing key succeeds and leaves out untouched, which is how a setting the document does
    // not name keeps its default.
    return value.isUndefined() || numberValue(value, path(at, QLatin1String(key)), range, out);
}

bool Reader::choice(const QJsonObject& parent, const QString& at, const char* key,
                    KvChoiceTable table, int& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    // Rotations are numbers in the document; every other choice a name.
    const QString text = value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    if (const KvChoice* c = table.byName(text.toUtf8().constData())) {
        // Values that are neither text nor number, such as true or null, arrive here as an empty
        // text. They are refused even if the table has a row that matches it.
        if (!text.isEmpty()) {
            out = c->id;
            return true;
        }
    }
    QStringList names;
    for (const KvChoice& c : table)
        names << QLatin1String(c.cliName);
    return fail(QStringLiteral("'%1' must be one of %2")
                    .arg(path(at, QLatin1String(key)), names.join(QStringLiteral(", "))));
}

bool Reader::look(const QJsonObject& root, KvLook& look)
{
    // Format and version come before the key check, so a document of another version is refused
    // for its version and not for a key that is unknown here.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(KvLook::formatName))
        return fail(QStringLiteral("not a look: 'format' must be \"%1\"").arg(KvLook::formatName));
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != KvLook::formatVersion)
        return fail(QStringLiteral("version %1 is not known here (only %2 is)")
                        .arg(version.isDouble() ? QString::number(version.toDouble())
                                                : QStringLiteral("missing"))
                        .arg(KvLook::formatVersion));
    // "format" and "version" have been read already but must be listed, or every look would be
    // refused for having them.
    if (!onlyKeys(root, QString(), {"format", "version", "active", "blend", "primary", "secondary"})
        || !choice(root, QString(), "active", kLayerChoices, look.activeLayer))
        return false;
    QJsonObject part;
    bool present = false;
    if (!object(root, QString(), "blend", part, present) || (present && !blend(part, look.blend)))
        return false;
    for (const char* key : {"primary", "secondary"}) {
        // The loop has just these two keys, so the first letter is enough to tell them apart.
        std::optional<KvLookLayer>& target = key[0] == 'p' ? look.primary : look.secondary;
        if (!object(root, QString(), key, part, present))
            return false;
        // emplace creates a layer of defaults for the document to fill in. An empty object
        // therefore gives a layer with default settings, while leaving the key out gives no layer,
        // and the two lead to different command lines.
        if (present && !layer(part, QLatin1String(key), target.emplace()))
            return false;
    }
    return true;
}

bool Reader::layer(const QJsonObject& object, const QString& at, KvLookLayer& out)
{
    if (!onlyKeys(
            object, at,
            {"color", "contrast", "brightness", "gamma", "filter", "levels", "flip", "rotate"}))
        return false;
    KvLayerSettings& s = out.settings;
    QJsonObject part;
    bool present = false;
    // The parameter named object hides the method of that name, so the call needs this->.
    if (!this->object(object, at, "color", part, present))
        return false;
    if (present) {
        const QString colorAt = path(at, QStringLiteral("color"));
        if (!onlyKeys(part, colorAt, {"type", "values"})
            || !choice(part, colorAt, "type", kColorTypeChoices, s.color.type))
            return false;
        const QJsonValue values = part.value(QLatin1String("values"));
        if (!values.isUndefined()) {
            const QString valuesAt = path(colorAt, QStringLiteral("values"));
            const QJsonArray array = values.toArray();
            // The values can't be given in part: one or two numbers are refused, not filled up
            // with defaults. toArray gives an empty array for other types, so array is harmless to
            // size before the answer is known.
            if (!values.isArray() || array.size() != 3)
                return fail(QStringLiteral("'%1' must be three numbers").arg(valuesAt));
            for (int i = 0; i < 3; ++i) {
                if (!numberValue(array[i], valuesAt, KvColorSettings::valueRange,
                                 s.color.values[i]))
                    return false;
            }
        }
    }
    const KvFloatRange& bright = KvBrightSettings::valueRange;
    if (!number(object, at, "contrast", bright, s.bright.values[0])
        || !number(object, at, "brightness", bright, s.bright.values[1])
        || !number(object, at, "gamma", bright, s.bright.values[2]))
        return false;
    if (!this->object(object, at, "filter", part, present)
        || (present && !filter(part, path(at, QStringLiteral("filter")), out)))
        return false;
    if (!this->object(object, at, "levels", part, present)
        || (present && !levels(part, path(at, QStringLiteral("levels")), s.levels)))
        return false;
    return choice(object, at, "flip", kFlipChoices, s.orientation.flipDir)
        && choice(object, at, "rotate", kRotationChoices, s.orientation.rotStep);
}

bool Reader::filter(const QJsonObject& object, const QString& at, KvLookLayer& out)
{
    // A reference into the result: once the name is read, the checks below and refuse see the new
    // filter through it. The name has to be settled first because it decides which other keys may
    // appear.
    int& pos = out.settings.filterPos;
    if (!onlyKeys(object, at, {"name", "strength", "customStrength", "grayMode"}))
        return false;
    const QJsonValue nameValue = object.value(QLatin1String("name"));
    // A filter object without a name means no filter, so {"strength": "low"} alone is refused
    // below as not applying to the filter none.
    if (nameValue.toString() == QLatin1String(kNoFilter) || nameValue.isUndefined()) {
        pos = -1;
    } else if (!choice(object, at, "name", kFilterChoices, pos)) {
        return false;
    }
    const auto refuse = [&](const char* key) {
        return fail(QStringLiteral("'%1' does not apply to the filter %2")
                        .arg(path(at, QLatin1String(key)),
                             pos < 0 ? QLatin1String(kNoFilter) : name(kFilterChoices, pos)));
    };
    KvFilterSettings& f = out.filter;
    const QJsonValue strength = object.value(QLatin1String("strength"));
    // For a filter without a strength the mere presence of either key is refused, whatever its
    // value.
    if (!isConvolution(pos)) {
        if (!strength.isUndefined())
            return refuse("strength");
        if (object.contains(QLatin1String("customStrength")))
            return refuse("customStrength");
    } else if (!choice(object, at, "strength", kLookStrengthChoices, f.strengthPreset)) {
        return false;
    }
    // For other filters customStrength is known to be absent by now, so this does nothing. For a
    // convolution it is accepted beside any strength, as layerToJson writes it.
    if (!number(object, at, "customStrength", KvFilterSettings::customStrengthRange,
                f.customStrength))
        return false;
    if (pos != KvFilterConvertToGray && object.contains(QLatin1String("grayMode")))
        return refuse("grayMode");
    // Reads a mode only for Convert To Gray; for other filters the key is absent here and choice
    // returns true.
    return choice(object, at, "grayMode", kGrayModeChoices, f.grayMode);
}

bool Reader::levels(const QJsonObject& object, const QString& at, KvLevelSettings& out)
{
    if (!onlyKeys(object, at, {"type", "min", "mid", "max"}))
        return false;
    // A type by name, or by the id of a type the Levels menu offers.
    const QJsonValue type = object.value(QLatin1String("type"));
    // Numbers are taken out before choice, which would turn them into text and look for them among
    // the names.
    if (type.isDouble()) {
        const double id = type.toDouble();
        // A fraction such as 2.5 is refused instead of being cut to 2.
        if (id != std::floor(id) || !KvChoiceTable(kLevelTypeChoices).byId(int(id)))
            return fail(
                QStringLiteral("'%1' is no levels type").arg(path(at, QStringLiteral("type"))));
        out.type = int(id);
    } else if (!choice(object, at, "type", kLevelTypeChoices, out.type)) {
        return false;
    }
    return number(object, at, "min", KvLevelSettings::minRange, out.min)
        && number(object, at, "mid", KvLevelSettings::midRange, out.mid)
        && number(object, at, "max", KvLevelSettings::maxRange, out.max);
}

bool Reader::blend(const QJsonObject& object, KvBlendSettings& out)
{
    const QString at = QStringLiteral("blend");
    if (!onlyKeys(object, at, {"type", "strength", "start", "end", "alignH", "alignV"}))
        return false;
    // Every field is read before Start and End are compared, so a key left out takes part with its
    // default: a lone start of 0.8 is refused against the default end of 0.75.
    if (!choice(object, at, "type", kBlendTypeChoices, out.type)
        || !number(object, at, "strength", KvBlendSettings::strengthRange, out.strength)
        || !number(object, at, "start", KvBlendSettings::startRange, out.start)
        || !number(object, at, "end", KvBlendSettings::endRange, out.end)
        || !choice(object, at, "alignH", kBlendAlignHChoices, out.alignH)
        || !choice(object, at, "alignV", kBlendAlignVChoices, out.alignV))
        return false;
    // The Blend panel never lets Start pass End.
    if (out.start > out.end)
        return fail(QStringLiteral("'blend.start' must not be above 'blend.end'"));
    return true;
}

} // namespace

bool KvLook::operator==(const KvLook& o) const
{
    // Two layers that are not set are equal, but one that is not set differs from one set to the
    // defaults.
    return primary == o.primary && secondary == o.secondary && blend == o.blend
        && activeLayer == o.activeLayer;
}

QString lookNumberText(float value)
{
    // Adds one significant digit at a time until the text reads back as the same float. For 0.25
    // one digit gives "0.2", which fails, and two give "0.25".
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (float(text.toDouble()) == value)
            return text;
    }
    // Nine significant digits tell any two floats apart, so this needs no check. NaN also ends up
    // here, since it never equals what is read back.
    return QString::number(double(value), 'g', 9);
}

// The keys written here and in layerToJson have to match the onlyKeys lists in Reader; a key added
// on one side alone makes the reader refuse new files or never find its value.
QByteArray lookToJson(const KvLook& look)
{
    QJsonObject blend;
    blend[QLatin1String("type")] = name(kBlendTypeChoices, look.blend.type);
    blend[QLatin1String("strength")] = number(look.blend.strength);
    blend[QLatin1String("start")] = number(look.blend.start);
    blend[QLatin1String("end")] = number(look.blend.end);
    blend[QLatin1String("alignH")] = name(kBlendAlignHChoices, look.blend.alignH);
    blend[QLatin1String("alignV")] = name(kBlendAlignVChoices, look.blend.alignV);

    QJsonObject root;
    root[QLatin1String("format")] = QLatin1String(KvLook::formatName);
    root[QLatin1String("version")] = KvLook::formatVersion;
    root[QLatin1String("active")] = name(kLayerChoices, look.activeLayer);
    root[QLatin1String("blend")] = blend;
    // A layer that is not set leaves its key out, so that it reads back as not set.
    if (look.primary)
        root[QLatin1String("primary")] = layerToJson(*look.primary);
    if (look.secondary)
        root[QLatin1String("secondary")] = layerToJson(*look.secondary);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool lookFromJson(const QByteArray& json, KvLook& look, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // The comma expression stores the message first and then yields the false that is returned.
    if (parseError.error != QJsonParseError::NoError)
        return (error = QStringLiteral("not valid JSON: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset),
                false);
    // Valid JSON may also have an array at the top, such as [1, 2].
    if (!doc.isObject())
        return (error = QStringLiteral("not a look: the document must be an object"), false);
    // Reading goes into a local look, so a refusal halfway leaves the caller's look as it was.
    KvLook read;
    if (!Reader(error).look(doc.object(), read))
        return false;
    look = read;
    return true;
}

bool readLookFile(const QString& path, KvLook& look, QString& error)
{
    QFile file(path);
    // A look is a few hundred bytes; anything far larger is no look.
    constexpr qint64 kMaxLookBytes = 1 << 20;
    if (!file.open(QIODevice::ReadOnly))
        return (error = QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()),
                false);
    // Tested before readAll, so an oversized file is not loaded into memory. The limit is 1 << 20
    // = 1048576 bytes, and a file of exactly that size still passes.
    if (file.size() > kMaxLookBytes)
        return (error = QStringLiteral("cannot read '%1': too large for a look").arg(path), false);
    const QByteArray json = file.readAll();
    if (!lookFromJson(json, look, error)) {
        // Puts the file's name before the reader's message. Both go into one arg call because with
        // two calls a "%2" inside the path would be taken for the second placeholder.
        error = QStringLiteral("'%1': %2").arg(path, error);
        return false;
    }
    return true;
}

bool writeLookFile(const QString& path, const KvLook& look, QString& error)
{
    // The whole document is built in memory before the writer is called, and the writer's own
    // result and message are passed on.
    return KvSafeFileWriter::writeFile(path, lookToJson(look), &error);
}
