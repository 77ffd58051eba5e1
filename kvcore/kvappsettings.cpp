// KvAppSettings: a group of the INI settings file.
#include "kvcore/kvappsettings.h"

#include "kvcore/kvapp.h"

#include <QSettings>
#include <memory>

namespace {

// The settings file opened on `group`, or null without a kvApp.
std::unique_ptr<QSettings> openGroup(const QString& group)
{
    if (!kvApp)
        return nullptr;
    auto settings = std::make_unique<QSettings>(kvApp->getSettingsPath(), QSettings::IniFormat);
    settings->beginGroup(group);
    return settings;
}

} // namespace

KvAppSettings::KvAppSettings(const QString& group) : m_group(group) { }

int KvAppSettings::getIntValue(const QString& key, int defaultValue, bool* ok) const
{
    if (ok)
        *ok = false;
    const auto settings = openGroup(m_group);
    if (!settings || !settings->contains(key))
        return defaultValue;
    bool isInt = false;
    const int value = settings->value(key).toString().trimmed().toInt(&isInt);
    if (!isInt)
        return defaultValue;
    if (ok)
        *ok = true;
    return value;
}

void KvAppSettings::setIntValue(const QString& key, int value)
{
    if (const auto settings = openGroup(m_group))
        settings->setValue(key, value);
}

QString KvAppSettings::getStringValue(const QString& key, const QString& defaultValue,
                                      bool* ok) const
{
    if (ok)
        *ok = false;
    const auto settings = openGroup(m_group);
    if (!settings || !settings->contains(key))
        return defaultValue;
    if (ok)
        *ok = true;
    return settings->value(key).toString();
}

void KvAppSettings::setStringValue(const QString& key, const QString& value)
{
    if (const auto settings = openGroup(m_group))
        settings->setValue(key, value);
}

QVariant KvAppSettings::getValue(const QString& key, const QVariant& defaultValue) const
{
    const auto settings = openGroup(m_group);
    return settings ? settings->value(key, defaultValue) : defaultValue;
}

void KvAppSettings::setValue(const QString& key, const QVariant& value)
{
    if (const auto settings = openGroup(m_group))
        settings->setValue(key, value);
}

QStringList KvAppSettings::keys() const
{
    const auto settings = openGroup(m_group);
    return settings ? settings->childKeys() : QStringList();
}

bool KvAppSettings::contains(const QString& key) const
{
    const auto settings = openGroup(m_group);
    return settings && settings->contains(key);
}

void KvAppSettings::remove(const QString& key)
{
    if (const auto settings = openGroup(m_group))
        settings->remove(key);
}
