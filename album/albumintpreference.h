// The album's three integer preferences, each declared once: its settings
// key, default and range, and the texts of its dialog, menu entry and action.
// The preferences, the dialogs, the menus and the actions all read this table.
#pragma once

#include <algorithm>
#include <array>

enum class KvAlbumIntPref { IconSize, RenderCount, RenderSize };

struct KvAlbumIntPreference
{
    KvAlbumIntPref id;
    const char* key; // in the settings group "KvRenderAlbum"
    // A second key loaded and saved with the same range and default (the
    // icon height); null when there is none.
    const char* secondKey;
    int defaultValue;
    // The range the dialog offers; stored values are held to it as well, so
    // a settings file cannot ask for thumbnails of any size.
    int min;
    int max;
    int step; // the slider's drag sensitivity
    const char* title;
    const char* label; // also the slider's object name
    // Translated in the context of KvIntSliderDlg.
    const char* whatsThis;
    const char* menuText; // the context menu entry and the action's text
    const char* actionDescription;
    const char* actionObjectName;
    const char* actionClassName; // as the pane's options menu names it

    int bound(int value) const { return std::clamp(value, min, max); }
};

// In the order the menus show them.
const std::array<KvAlbumIntPreference, 3>& kvAlbumIntPreferences();
const KvAlbumIntPreference& kvAlbumIntPreference(KvAlbumIntPref id);
