// KvLookReader: reads a look document strictly, naming each key by its
// path ("primary.levels.min") in what it refuses.
#pragma once

#include "base/choice.h"
#include "base/floatrange.h"

#include <QString>
#include <QStringList>

class QJsonObject;
class QJsonValue;
struct KvAdjustment;
struct KvBlendSettings;
struct KvField;
struct KvLayerSettings;
struct KvLook;
struct KvLookLayer;

class KvLookReader
{
public:
    explicit KvLookReader(QString& error) : m_error(error) { }

    bool look(const QJsonObject& root, KvLook& look);

    // The pieces an adjustment's own format reads with. Each returns false
    // with the message set; a key that is missing keeps its value.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }
    static QString path(const QString& parent, const QString& key)
    {
        return parent.isEmpty() ? key : parent + QLatin1Char('.') + key;
    }
    bool onlyKeys(const QJsonObject& object, const QString& at, const QStringList& keys);
    bool object(const QJsonObject& parent, const QString& at, const char* key, QJsonObject& out,
                bool& present);
    bool number(const QJsonObject& parent, const QString& at, const char* key,
                const KvFloatRange& range, float& out);
    bool numberValue(const QJsonValue& value, const QString& at, const KvFloatRange& range,
                     float& out);
    bool choice(const QJsonObject& parent, const QString& at, const char* key, KvChoiceTable table,
                int& out);
    // The text of a choice's value: rotations are numbers in the document,
    // every other choice a name.
    static QString choiceText(const QJsonValue& value);
    bool notOneOf(const QString& at, const char* key, const QStringList& names);

private:
    bool layer(const QJsonObject& object, const QString& at, KvLookLayer& out);
    bool group(const QJsonObject& object, const QString& at, const KvAdjustment& adjustment,
               KvLookLayer& out);
    bool field(const QJsonObject& parent, const QString& at, const KvAdjustment& adjustment,
               const KvField& field, KvLayerSettings& settings);
    bool blend(const QJsonObject& object, KvBlendSettings& out);

    QString& m_error;
};
