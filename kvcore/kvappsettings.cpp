// KvAppSettings: a group of the INI settings file.
#include "kvcore/kvappsettings.h"

#include "kvcore/kvapp.h"

#include <QFile>
#include <QSettings>

#include <memory>
#include <unistd.h>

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

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file on disk holds every key of `settings` with its value.
// QSettings reports success even when the device failed on the last buffered
// block of the file, so what was written is read back.
bool fileHoldsEverything(QSettings& settings)
{
    QSettings onDisk(settings.fileName(), QSettings::IniFormat);
    if (onDisk.status() != QSettings::NoError)
        return false;
    QStringList expected = settings.allKeys();
    QStringList found = onDisk.allKeys();
    expected.sort();
    found.sort();
    if (expected != found)
        return false;
    for (const QString& key : expected) {
        if (settings.value(key).toString() != onDisk.value(key).toString())
            return false;
    }
    return true;
}

// Puts the old contents back in place: truncating first frees the blocks of
// the cut-short file, so the old contents fit where they fitted before.
void restoreFile(const QString& path, const QByteArray& old, bool existed)
{
    if (!existed) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        || file.write(old) != old.size() || ::fsync(file.handle()) != 0)
        qWarning("KvAppSettings: cannot put back the settings file %s", qUtf8Printable(path));
}

// Writes a change of `settings` to its file; false, with the old file kept,
// when the write failed.
bool commit(QSettings& settings, const QByteArray& old, bool existed)
{
    settings.sync();
    settings.endGroup();
    if (settings.status() == QSettings::NoError && fileHoldsEverything(settings))
        return true;
    qWarning("KvAppSettings: cannot write the settings file %s",
             qUtf8Printable(settings.fileName()));
    restoreFile(settings.fileName(), old, existed);
    return false;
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

bool KvAppSettings::setIntValue(const QString& key, int value)
{
    return setValue(key, value);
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

bool KvAppSettings::setStringValue(const QString& key, const QString& value)
{
    return setValue(key, value);
}

QVariant KvAppSettings::getValue(const QString& key, const QVariant& defaultValue) const
{
    const auto settings = openGroup(m_group);
    return settings ? settings->value(key, defaultValue) : defaultValue;
}

bool KvAppSettings::setValue(const QString& key, const QVariant& value)
{
    const auto settings = openGroup(m_group);
    if (!settings)
        return false;
    const bool existed = QFile::exists(settings->fileName());
    const QByteArray old = fileBytes(settings->fileName());
    settings->setValue(key, value);
    return commit(*settings, old, existed);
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

bool KvAppSettings::remove(const QString& key)
{
    const auto settings = openGroup(m_group);
    if (!settings)
        return false;
    const bool existed = QFile::exists(settings->fileName());
    const QByteArray old = fileBytes(settings->fileName());
    settings->remove(key);
    return commit(*settings, old, existed);
}
