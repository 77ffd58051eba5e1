// KvAppSettings: one group of the host's settings file (INI format, at the
// path KvApp was given). Without a live kvApp nothing is read or written.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class KvAppSettings
{
public:
    explicit KvAppSettings(const QString& group);

    // The stored integer, or `defaultValue` when the key is absent, is not an
    // integer or there is no kvApp; `ok` (when given) is true only for a
    // stored integer.
    int getIntValue(const QString& key, int defaultValue = 0, bool* ok = nullptr) const;
    // The setters write the file at once and check it: false when the write
    // failed (a full disk), and then the file keeps what it held before.
    bool setIntValue(const QString& key, int value);

    QString getStringValue(const QString& key, const QString& defaultValue = QString(),
                           bool* ok = nullptr) const;
    bool setStringValue(const QString& key, const QString& value);

    // Any value QSettings can store; `defaultValue` when absent.
    QVariant getValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    bool setValue(const QString& key, const QVariant& value);
    QStringList keys() const;

    bool contains(const QString& key) const;
    bool remove(const QString& key);

    QString group() const { return m_group; }

private:
    QString m_group;
};
