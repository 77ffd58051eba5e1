// Album preferences: defaults and ranges from the table, settings through
// the album's host.
#include "album/albumpreferences.h"

#include "album/albumhost.h"

#include <QString>

#include <algorithm>

namespace {

// Keeps the album's preferences in memory and moves them to and from the host's settings. The
// constructor fills in the table's defaults, load() replaces them with stored values, and save()
// writes them back through the same table, so a key and its slot stay paired. The two history
// switches are written by their own setters at once, and save() leaves them out.
const char* const kCaptureKey = "CaptureRenders";
const char* const kLosslessKey = "LosslessCopies";
const char* const kKeepAlbumKey = "KeepAlbum";

QString keyText(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

KvAlbumPreferences::KvAlbumPreferences()
{
    // The id is also the slot in m_values, so the table's ids have to stay within its three
    // places.
    for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences())
        m_values[static_cast<size_t>(pref.id)] = pref.defaultValue;
    // Has to follow the loop, because iconSizeX() reads the slot just filled.
    m_iconSizeY = iconSizeX();
}

void KvAlbumPreferences::load(const KvAlbumHost& host)
{
    if (!host.hasSettings())
        return;
    for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences()) {
        m_values[static_cast<size_t>(pref.id)] = pref.bound(
            host.readSetting(keyText(pref.key), pref.defaultValue));
        // Falls back to the table's default, not to the width just read, so width and height may
        // differ after a load.
        if (pref.secondKey)
            m_iconSizeY = pref.bound(host.readSetting(keyText(pref.secondKey), pref.defaultValue));
    }
    m_capture = host.readSetting(keyText(kCaptureKey), 1) != 0;
    m_losslessCopies = host.readSetting(keyText(kLosslessKey), 0) != 0;
    m_keepAlbum = host.readSetting(keyText(kKeepAlbumKey), 0) != 0;
}

void KvAlbumPreferences::save(KvAlbumHost& host) const
{
    if (!host.hasSettings())
        return;
    for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences()) {
        host.writeSetting(keyText(pref.key), value(pref.id));
        if (pref.secondKey)
            host.writeSetting(keyText(pref.secondKey), m_iconSizeY);
    }
    host.writeSetting(keyText(kCaptureKey), m_capture ? 1 : 0);
}

void KvAlbumPreferences::setValue(KvAlbumIntPref id, int value)
{
    // A count of -5 becomes 0; the other preferences are stored as given.
    if (id == KvAlbumIntPref::RenderCount)
        value = std::max(0, value);
    m_values[static_cast<size_t>(id)] = value;
    if (id == KvAlbumIntPref::IconSize)
        m_iconSizeY = value;
}

void KvAlbumPreferences::setLosslessCopies(bool on, KvAlbumHost& host)
{
    m_losslessCopies = on;
    host.writeSetting(keyText(kLosslessKey), on ? 1 : 0);
}

void KvAlbumPreferences::setKeepAlbum(bool on, KvAlbumHost& host)
{
    m_keepAlbum = on;
    host.writeSetting(keyText(kKeepAlbumKey), on ? 1 : 0);
}
