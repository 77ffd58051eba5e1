// The album's preferences as values: the three integer preferences of the
// table, the icon height, the capture switch and the two history switches,
// with their settings read once at start and written on each change.
#pragma once

#include "album/albumintpreference.h"

class KvAlbumHost;

class KvAlbumPreferences
{
public:
    KvAlbumPreferences();

    // Reads every key once; stored values are held to the dialogs' ranges.
    // Without a settings store the values stay as they are.
    void load(const KvAlbumHost& host);
    // Writes the three integer preferences, the icon height and the capture
    // switch in one go.
    void save(KvAlbumHost& host) const;

    int value(KvAlbumIntPref id) const { return m_values[static_cast<size_t>(id)]; }
    // Sets a preference as its dialog does: the icon size and the maximum
    // dimension set both their width and height; a count is never below 0.
    void setValue(KvAlbumIntPref id, int value);

    int iconSizeX() const { return value(KvAlbumIntPref::IconSize); }
    int iconSizeY() const { return m_iconSizeY; }
    int maxImages() const { return value(KvAlbumIntPref::RenderCount); }
    // There is no key for the height limit: it always equals the width's.
    int maxDimX() const { return value(KvAlbumIntPref::RenderSize); }
    int maxDimY() const { return maxDimX(); }

    bool capture() const { return m_capture; }
    void setCapture(bool on) { m_capture = on; }
    // "Lossless Copies (PNG)" and "Keep Album Between Sessions", each saved
    // on its own when it changes.
    bool losslessCopies() const { return m_losslessCopies; }
    void setLosslessCopies(bool on, KvAlbumHost& host);
    bool keepAlbum() const { return m_keepAlbum; }
    void setKeepAlbum(bool on, KvAlbumHost& host);

private:
    std::array<int, 3> m_values{};
    int m_iconSizeY = 0;
    bool m_capture = true;
    bool m_losslessCopies = false;
    bool m_keepAlbum = false;
};
