// Reading a look: the document, its layers through the adjustments'
// descriptors, and the blend.
#include "editing/lookreader.h"

#include "editing/adjustments.h"
#include "editing/editorstate.h"
#include "editing/lookpreset.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

// Checks a parsed document against the descriptors and fills a KvLook, stopping at the first
// refusal. look() tests format and version, then hands the parts to blend() and layer(); layer()
// sends grouped adjustments through group() and the others' fields straight to field(). A refusal
// passes through fail(), which writes the message into the caller's error string and returns
// false. A missing key counts as success and leaves its output alone, which is how defaults
// survive. Outputs may be partly filled after a refusal, so callers must discard them.
bool KvLookReader::onlyKeys(const QJsonObject& object, const QString& at, const QStringList& keys)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keys.contains(it.key()))
            return fail(QStringLiteral("unknown key '%1'").arg(path(at, it.key())));
    }
    return true;
}

// Returns true for a missing key as well, with `out` untouched, so callers must test `present`
// before using `out`. A JSON null is not undefined and is refused as a non-object.
bool KvLookReader::object(const QJsonObject& parent, const QString& at, const char* key,
                          QJsonObject& out, bool& present)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    present = !value.isUndefined();
    if (!present)
        return true;
    if (!value.isObject())
        return fail(QStringLiteral("'%1' must be an object").arg(path(at, QLatin1String(key))));
    out = value.toObject();
    return true;
}

bool KvLookReader::numberValue(const QJsonValue& value, const QString& at,
                               const KvFloatRange& range, float& out)
{
    const double v = value.toDouble();
    if (!value.isDouble() || !std::isfinite(v) || !range.contains(v))
        return fail(QStringLiteral("'%1' must be a number from %2 to %3")
                        .arg(at, lookNumberText(range.min), lookNumberText(range.max)));
    out = float(v);
    return true;
}

bool KvLookReader::number(const QJsonObject& parent, const QString& at, const char* key,
                          const KvFloatRange& range, float& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    return value.isUndefined() || numberValue(value, path(at, QLatin1String(key)), range, out);
}

// The number 90 becomes "90", ready for a lookup by name. A value that is neither number nor
// string, such as true or null, becomes an empty text.
QString KvLookReader::choiceText(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
}

bool KvLookReader::notOneOf(const QString& at, const char* key, const QStringList& names)
{
    return fail(QStringLiteral("'%1' must be one of %2")
                    .arg(path(at, QLatin1String(key)), names.join(QStringLiteral(", "))));
}

bool KvLookReader::choice(const QJsonObject& parent, const QString& at, const char* key,
                          KvChoiceTable table, int& out)
{
    const QJsonValue value = parent.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    const QString text = choiceText(value);
    if (const KvChoice* c = table.byName(text.toUtf8().constData())) {
        // Empty text is refused even if the table should match it, because a value of the wrong
        // kind arrives here as empty text too.
        if (!text.isEmpty()) {
            out = c->id;
            return true;
        }
    }
    QStringList names;
    for (const KvChoice& c : table)
        names << QLatin1String(c.cliName);
    return notOneOf(at, key, names);
}

bool KvLookReader::look(const QJsonObject& root, KvLook& look)
{
    if (root.value(QLatin1String("format")).toString() != QLatin1String(KvLook::formatName))
        return fail(QStringLiteral("not a look: 'format' must be \"%1\"").arg(KvLook::formatName));
    // Tested before the keys, so a document of another version is refused for its version and not
    // for some key unknown here. The comparison is made in double: 1.5 is refused, not cut to 1.
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isDouble() || version.toDouble() != KvLook::formatVersion)
        return fail(QStringLiteral("version %1 is not known here (only %2 is)")
                        .arg(version.isDouble() ? QString::number(version.toDouble())
                                                : QStringLiteral("missing"))
                        .arg(KvLook::formatVersion));
    if (!onlyKeys(root, QString(), {"format", "version", "active", "blend", "primary", "secondary"})
        || !choice(root, QString(), "active", kLayerChoices, look.activeLayer))
        return false;
    // Shared by the blend and both layers: object() sets `present` anew on each call, and `part`
    // is read only when it is true.
    QJsonObject part;
    bool present = false;
    if (!object(root, QString(), "blend", part, present) || (present && !blend(part, look.blend)))
        return false;
    for (const char* key : {"primary", "secondary"}) {
        std::optional<KvLookLayer>& target = key[0] == 'p' ? look.primary : look.secondary;
        if (!object(root, QString(), key, part, present))
            return false;
        // emplace() makes a layer with default settings before reading, so "primary": {} gives a
        // layer of defaults, while a missing key leaves the optional empty, meaning shown as
        // loaded.
        if (present && !layer(part, QLatin1String(key), target.emplace()))
            return false;
    }
    return true;
}

// Gathers the permitted keys of all adjustments first, as they share this one object: a check per
// adjustment would refuse the keys of the others. Only then are values read.
bool KvLookReader::layer(const QJsonObject& object, const QString& at, KvLookLayer& out)
{
    QStringList keys;
    for (const KvAdjustment* a : adjustments()) {
        if (a->lookGroup) {
            keys << QLatin1String(a->lookGroup);
            continue;
        }
        for (const KvField& f : a->fields)
            keys << QLatin1String(f.key);
    }
    if (!onlyKeys(object, at, keys))
        return false;
    for (const KvAdjustment* a : adjustments()) {
        if (a->lookGroup) {
            if (!group(object, at, *a, out))
                return false;
            continue;
        }
        for (const KvField& f : a->fields) {
            if (!field(object, at, *a, f, out.settings))
                return false;
        }
    }
    return true;
}

bool KvLookReader::group(const QJsonObject& object, const QString& at,
                         const KvAdjustment& adjustment, KvLookLayer& out)
{
    QJsonObject part;
    bool present = false;
    // The parameter `object` hides the method of that name, hence `this->`.
    if (!this->object(object, at, adjustment.lookGroup, part, present))
        return false;
    if (!present)
        return true;
    const QString groupAt = path(at, QLatin1String(adjustment.lookGroup));
    // Leaves before the key check below, so an adjustment with its own format has to refuse
    // unknown keys within its readLook(). It gets this reader for that, and the group's path for
    // its messages.
    if (adjustment.ownFormat)
        return adjustment.ownFormat->readLook(*this, part, groupAt, out);
    QStringList keys;
    for (const KvField& f : adjustment.fields)
        keys << QLatin1String(f.key);
    if (!onlyKeys(part, groupAt, keys))
        return false;
    for (const KvField& f : adjustment.fields) {
        if (!field(part, groupAt, adjustment, f, out.settings))
            return false;
    }
    return true;
}

// Reads one described field by its kind, writing through the pointer the descriptor returns into
// `settings`. Each kind lets a missing key pass; Number and Choice leave that test to number() and
// choice().
bool KvLookReader::field(const QJsonObject& parent, const QString& at,
                         const KvAdjustment& adjustment, const KvField& field,
                         KvLayerSettings& settings)
{
    const QJsonValue value = parent.value(QLatin1String(field.key));
    const QString fieldAt = path(at, QLatin1String(field.key));
    switch (field.kind) {
    case KvFieldKind::Number:
        return number(parent, at, field.key, field.range, *field.number(settings));
    case KvFieldKind::Triple: {
        if (value.isUndefined())
            return true;
        const QJsonArray array = value.toArray();
        // toArray() gives an empty array for any other kind of value, so isArray() and the size
        // together refuse a lone number as well as two or four.
        if (!value.isArray() || array.size() != 3)
            return fail(QStringLiteral("'%1' must be three numbers").arg(fieldAt));
        float* out = field.number(settings);
        for (int i = 0; i < 3; ++i) {
            // Each part is stored as soon as it passes: in [1, 2, "x"], with 1 and 2 in range, the
            // first two are already written when the third is refused. The message names the
            // field, not the part.
            if (!numberValue(array[i], fieldAt, field.range, out[i]))
                return false;
        }
        return true;
    }
    case KvFieldKind::Text:
        if (value.isUndefined())
            return true;
        // A field with a check of its own describes what it takes: a bad view is refused with
        // "'primary.source.view' must be srgb, gamma2.2, linear or ocio:DISPLAY/VIEW".
        if (!value.isString() || !field.acceptsText(value.toString()))
            return fail(QStringLiteral("'%1' must be %2")
                            .arg(fieldAt,
                                 field.accepts ? QLatin1String(field.textExpected)
                                               : QStringLiteral("a text")));
        *field.text(settings) = value.toString();
        return true;
    case KvFieldKind::Choice:
        break;
    }
    // A choice by name, or by the id of an entry its menu offers.
    if (field.has(KvFieldById) && value.isDouble()) {
        const double id = value.toDouble();
        // The whole-number test comes first, as int() would cut 2.5 to 2 and pick an entry the
        // document never named.
        if (id != std::floor(id) || !field.choices->byId(int(id)))
            return fail(
                QStringLiteral("'%1' is no %2 %3")
                    .arg(fieldAt, QLatin1String(adjustment.lookGroup), QLatin1String(field.key)));
        *field.choice(settings) = int(id);
        return true;
    }
    // Names come here, and so does a missing key, which choice() lets pass.
    return choice(parent, at, field.key, *field.choices, *field.choice(settings));
}

// Start and End are compared only once both are read, so a document giving just one of them is
// held against the value `out` already had for the other, the default for a fresh look. Equal
// values pass.
bool KvLookReader::blend(const QJsonObject& object, KvBlendSettings& out)
{
    const QString at = QStringLiteral("blend");
    if (!onlyKeys(object, at, {"type", "strength", "start", "end", "alignH", "alignV"}))
        return false;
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
