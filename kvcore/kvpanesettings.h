// KvPaneSettings: the values a pane saves and restores between sessions,
// as key/value pairs.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class KvPaneSettings
{
public:
    KvPaneSettings() = default;

    void setValue(const QString& key, const QVariant& value) { m_values.insert(key, value); }
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const
    {
        return m_values.value(key, defaultValue);
    }
    bool contains(const QString& key) const { return m_values.contains(key); }
    const QVariantMap& values() const { return m_values; }

private:
    QVariantMap m_values;
};
