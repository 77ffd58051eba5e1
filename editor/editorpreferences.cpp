// The editor's preferences in the host's settings.
#include "editor/editorpreferences.h"

#include "imaging/levels.h"
#include "kvcore/kvappsettings.h"

#include <QString>

namespace {

const char* const kFullLevelsKey = "NewLayersFullLevelsRange";

} // namespace

QString KvEditorPreferences::settingsGroup()
{
    return QStringLiteral("KvRenderEditor");
}

bool KvEditorPreferences::newLayersUseFullLevelsRange()
{
    return KvAppSettings(settingsGroup()).getIntValue(QLatin1String(kFullLevelsKey), 0) != 0;
}

bool KvEditorPreferences::setNewLayersUseFullLevelsRange(bool on)
{
    return KvAppSettings(settingsGroup()).setIntValue(QLatin1String(kFullLevelsKey), on ? 1 : 0);
}

int KvEditorPreferences::newLayerLevelsRange()
{
    return newLayersUseFullLevelsRange() ? LevelsFullRange : LevelsSourceRange;
}
