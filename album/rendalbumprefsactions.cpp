// Preference actions: find the album pane, run its dialog slot, then emit the
// pane's change signal whether the dialog was accepted or not.
#include "album/rendalbumprefsactions.h"

#include "album/rendalbumpane.h"

#include <QMetaObject>

namespace {

void runPaneDialog(const char* slot)
{
    KvRendAlbumPane* pane = KvRendAlbumPane::findInHost();
    if (!pane)
        return;
    // The dialog slots are the pane's protected interface; reach them as scripts do.
    QMetaObject::invokeMethod(pane, slot);
    emit pane->renderImageListChanged();
}

} // namespace

KvRendAlbumPrefsIconSizeAction::KvRendAlbumPrefsIconSizeAction(QObject* parent)
    : KvAction(QStringLiteral("Icon Size..."), QStringLiteral("Modify the thumbnail icon size"),
               parent)
{
    setObjectName(QStringLiteral("RenderAlbumIconSizeAction"));
}

QString KvRendAlbumPrefsIconSizeAction::getActionGroup() const
{
    return tr("Render Album");
}

void KvRendAlbumPrefsIconSizeAction::executeAction()
{
    runPaneDialog("editPrefsIconSize");
}

KvRendAlbumPrefsRendCntAction::KvRendAlbumPrefsRendCntAction(QObject* parent)
    : KvAction(QStringLiteral("Number of Renders..."),
               QStringLiteral("Modify the maximum number fo renders to track"), parent)
{
    setObjectName(QStringLiteral("RenderAlbumRenderNumberAction"));
}

QString KvRendAlbumPrefsRendCntAction::getActionGroup() const
{
    return tr("Render Album");
}

void KvRendAlbumPrefsRendCntAction::executeAction()
{
    runPaneDialog("editPrefsRendCnt");
}

KvRendAlbumPrefsRendSizeAction::KvRendAlbumPrefsRendSizeAction(QObject* parent)
    : KvAction(QStringLiteral("Maximum Render Size..."),
               QStringLiteral("Modify the maximum render size to capture"), parent)
{
    setObjectName(QStringLiteral("RenderAlbumMaxRenderSizeAction"));
}

QString KvRendAlbumPrefsRendSizeAction::getActionGroup() const
{
    return tr("Render Album");
}

void KvRendAlbumPrefsRendSizeAction::executeAction()
{
    runPaneDialog("editPrefsMaxRendSize");
}
