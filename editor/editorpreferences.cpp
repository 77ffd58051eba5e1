// The editor's preferences in the host's settings.
#include "editor/editorpreferences.h"

#include "imaging/levels.h"
#include "kvcore/kvappsettings.h"

#include <QString>

namespace KvEditorPreferences {

namespace {

// One row ties a switch to its settings key and menu text. A new switch needs a row here, an
// enumerator and a higher kSwitchCount.
struct SwitchInfo
{
    Switch id;
    const char* key;
    const char* text;
};

// Rows keep the enum's order, because switchAt picks a row by position. The keys name stored
// values, so a changed key would lose what users have set.
const SwitchInfo kSwitches[kSwitchCount] = {
    {Switch::NewLayersUseFullLevelsRange, "NewLayersFullLevelsRange",
     "New Layers Use Full Levels Range"},
    {Switch::FitLargeImagesWhenOpened, "FitLargeImagesWhenOpened", "Fit Large Images When Opened"},
    {Switch::SaveNamesWithExtension, "SaveNamesWithExtension",
     "Propose File Names With Extensions"},
};

const SwitchInfo& infoOf(Switch which)
{
    for (const SwitchInfo& info : kSwitches)
        if (info.id == which)
            return info;
    // Reached only for a value that has no row; the first row stands in, so callers always get a
    // valid reference.
    return kSwitches[0];
}

} // namespace

QString settingsGroup()
{
    return QStringLiteral("KvRenderEditor");
}

Switch switchAt(int index)
{
    // An index outside 0 to 2 gives the first switch instead of reading past the table.
    return kSwitches[index >= 0 && index < kSwitchCount ? index : 0].id;
}

QString switchText(Switch which)
{
    return QString::fromLatin1(infoOf(which).text);
}

bool isOn(Switch which)
{
    return KvAppSettings(settingsGroup()).getIntValue(QLatin1String(infoOf(which).key), 0) != 0;
}

bool setOn(Switch which, bool on)
{
    return KvAppSettings(settingsGroup()).setIntValue(QLatin1String(infoOf(which).key), on ? 1 : 0);
}

bool newLayersUseFullLevelsRange()
{
    return isOn(Switch::NewLayersUseFullLevelsRange);
}

bool setNewLayersUseFullLevelsRange(bool on)
{
    return setOn(Switch::NewLayersUseFullLevelsRange, on);
}

int newLayerLevelsRange()
{
    return newLayersUseFullLevelsRange() ? LevelsFullRange : LevelsSourceRange;
}

} // namespace KvEditorPreferences
