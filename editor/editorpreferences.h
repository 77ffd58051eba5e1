// The Render Editor's own preferences, kept in its group of the host's
// settings and read each time they are needed.
#pragma once

class QString;

namespace KvEditorPreferences {

// The group of the host's settings the editor keeps its values in.
QString settingsGroup();

// "New Layers Use Full Levels Range", off by default: the levels output
// range an image loaded into a layer starts with.
bool newLayersUseFullLevelsRange();
// False when the setting could not be written.
bool setNewLayersUseFullLevelsRange(bool on);
// The output range id that preference gives.
int newLayerLevelsRange();

} // namespace KvEditorPreferences
