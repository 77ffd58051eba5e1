// The look document: writing every field through the adjustments'
// descriptors, the reading entry points and the files.
#include "editing/lookpreset.h"

#include "editing/adjustments.h"
#include "editing/editorstate.h"
#include "editing/lookreader.h"
#include "fileio/safefilewriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns a look into indented JSON and back, in memory or through a file. Writing goes from
// writeLookFile() to lookToJson() to layerToJson(), which walks the adjustments and converts each
// described field with fieldValue(), unless an adjustment brings its own format. Reading goes from
// readLookFile() to lookFromJson(), which parses the text and leaves the checking to KvLookReader.
// Writer and reader take a layer's keys from the same descriptors, so a changed field key changes
// the documents both understand.
QString name(KvChoiceTable table, int id)
{
    const KvChoice* c = table.byId(id);
    return c ? QLatin1String(c->cliName) : QString::number(id);
}

QJsonValue fieldValue(const KvField& f, const KvLayerSettings& s)
{
    switch (f.kind) {
    case KvFieldKind::Number:
        return lookNumber(f.numberAt(s, 0));
    case KvFieldKind::Triple:
        return QJsonArray{lookNumber(f.numberAt(s, 0)), lookNumber(f.numberAt(s, 1)),
                          lookNumber(f.numberAt(s, 2))};
    case KvFieldKind::Text:
        return f.textOf(s);
    case KvFieldKind::Choice:
        break;
    }
    const int id = f.choiceOf(s);
    if (f.has(KvFieldById) && !f.choices->byId(id))
        return id;
    // The table's name is itself a numeral here, so an entry named "90" is stored as the number
    // 90; choiceText() turns it back into "90" for the lookup by name.
    if (f.has(KvFieldNameIsNumber))
        return name(*f.choices, id).toInt();
    return name(*f.choices, id);
}

QJsonObject layerToJson(const KvLookLayer& layer)
{
    QJsonObject out;
    for (const KvAdjustment* a : adjustments()) {
        QJsonObject group;
        // Both branches below write through this reference: into the adjustment's own object if it
        // has a lookGroup, else straight among the layer's keys.
        QJsonObject& target = a->lookGroup ? group : out;
        if (a->ownFormat) {
            a->ownFormat->writeLook(layer, target);
        } else {
            for (const KvField& f : a->fields) {
                // Only a field flagged KvFieldLookOmitsDefault may be left out. With exposure
                // alone changed to 1, "source" holds just "exposure": 1.
                if (!f.has(KvFieldLookOmitsDefault) || !f.isDefault(layer.settings))
                    target[QLatin1String(f.key)] = fieldValue(f, layer.settings);
            }
        }
        // A group of defaults only, each left out, is not written at all.
        if (a->lookGroup && (!group.isEmpty() || a->hasGroupOption()))
            out[QLatin1String(a->lookGroup)] = group;
    }
    return out;
}

} // namespace

// A missing layer equals only another missing layer, so a layer holding plain defaults still
// differs from none.
bool KvLook::operator==(const KvLook& o) const
{
    return primary == o.primary && secondary == o.secondary && blend == o.blend
        && activeLayer == o.activeLayer;
}

// Tries one to eight significant digits and takes the first text that parses back to the same
// float. 0.3f stops at "0.3", while a third needs all eight: "0.33333334".
QString lookNumberText(float value)
{
    // "10", not the as short "1e+01", for the exposure's whole stops.
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (float(text.toDouble()) == value && !text.contains(QLatin1String("e+")))
            return text;
    }
    // Nine significant digits tell any two floats apart, so no check is needed here. Large values
    // end up here too: 1e8 gives "100000000", but 1e9 keeps its exponent.
    return QString::number(double(value), 'g', 9);
}

QJsonValue lookNumber(float value)
{
    // The double nearest the shortest text, so the file shows "0.3", which
    // reads back as the very same float.
    return lookNumberText(value).toDouble();
}

QByteArray lookToJson(const KvLook& look)
{
    QJsonObject blend;
    blend[QLatin1String("type")] = name(kBlendTypeChoices, look.blend.type);
    blend[QLatin1String("strength")] = lookNumber(look.blend.strength);
    blend[QLatin1String("start")] = lookNumber(look.blend.start);
    blend[QLatin1String("end")] = lookNumber(look.blend.end);
    blend[QLatin1String("alignH")] = name(kBlendAlignHChoices, look.blend.alignH);
    blend[QLatin1String("alignV")] = name(kBlendAlignVChoices, look.blend.alignV);

    QJsonObject root;
    root[QLatin1String("format")] = QLatin1String(KvLook::formatName);
    root[QLatin1String("version")] = KvLook::formatVersion;
    root[QLatin1String("active")] = name(kLayerChoices, look.activeLayer);
    root[QLatin1String("blend")] = blend;
    // A missing layer gets no key at all. An empty object would read back as a layer with default
    // settings.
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
    if (parseError.error != QJsonParseError::NoError)
        return (error = QStringLiteral("not valid JSON: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset),
                false);
    if (!doc.isObject())
        return (error = QStringLiteral("not a look: the document must be an object"), false);
    // Read into a fresh look: keys the document lacks get the defaults rather than the caller's
    // old values, and a refusal halfway leaves the caller's look untouched.
    KvLook read;
    if (!KvLookReader(error).look(doc.object(), read))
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
    // Checked before readAll(), so an oversized file is never loaded; exactly 1048576 bytes still
    // pass.
    if (file.size() > kMaxLookBytes)
        return (error = QStringLiteral("cannot read '%1': too large for a look").arg(path), false);
    const QByteArray json = file.readAll();
    if (!lookFromJson(json, look, error)) {
        // The two-argument arg() fills both places in one pass, so a "%2" within the path stays as
        // it is.
        error = QStringLiteral("'%1': %2").arg(path, error);
        return false;
    }
    return true;
}

bool writeLookFile(const QString& path, const KvLook& look, QString& error)
{
    return KvSafeFileWriter::writeFile(path, lookToJson(look), &error);
}
