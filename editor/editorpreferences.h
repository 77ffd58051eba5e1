// The Render Editor's own preferences, kept in its group of the host's
// settings and read each time they are needed.
#pragma once

class QString;

namespace KvEditorPreferences {

// The group of the host's settings the editor keeps its values in.
QString settingsGroup();

// The editor's on/off preferences, each off by default; the strip's
// Preferences menu offers them in this order.
enum class Switch {
    // The levels output range an image loaded into a layer starts with.
    NewLayersUseFullLevelsRange,
    // An image that does not fit the Results view at 100 % when the editor
    // opens on it is fitted.
    FitLargeImagesWhenOpened,
    // The Save dialog proposes its name with the chosen format's extension.
    SaveNamesWithExtension,
};
constexpr int kSwitchCount = 3;
Switch switchAt(int index);
// The menu entry, such as "New Layers Use Full Levels Range".
QString switchText(Switch which);
bool isOn(Switch which);
// False when the setting could not be written.
bool setOn(Switch which, bool on);

// "New Layers Use Full Levels Range".
bool newLayersUseFullLevelsRange();
bool setNewLayersUseFullLevelsRange(bool on);
// The output range id that preference gives.
int newLayerLevelsRange();

} // namespace KvEditorPreferences
