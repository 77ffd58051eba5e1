// Preference actions: texts from the preference table; each finds the album
// pane, runs its dialog, then emits the pane's change signal whether the
// dialog was accepted or not.
#include "album/rendalbumprefsactions.h"

#include "album/albumintpreference.h"
#include "album/rendalbumpane.h"

namespace {

// Binds three menu actions to three ids of KvAlbumIntPref; the classes differ only in the id they
// pass on. Constructing one looks up its texts and object name, and triggering it hands the same
// id to runPaneDialog(). No action holds a pane, so one can be built before an album pane exists.
QString actionText(KvAlbumIntPref id)
{
    // fromLatin1 turns each byte into one character, so a letter stored as two UTF-8 bytes would
    // show as two wrong ones.
    return QString::fromLatin1(kvAlbumIntPreference(id).menuText);
}

QString actionDescription(KvAlbumIntPref id)
{
    return QString::fromLatin1(kvAlbumIntPreference(id).actionDescription);
}

void nameAction(KvAction* action, KvAlbumIntPref id)
{
    action->setObjectName(QString::fromLatin1(kvAlbumIntPreference(id).actionObjectName));
}

void runPaneDialog(KvAlbumIntPref id)
{
    // Looked up anew on every trigger, so no pointer can go stale between triggers; without a pane
    // the action does nothing and no signal goes out.
    KvRendAlbumPane* pane = KvRendAlbumPane::findInHost();
    if (!pane)
        return;
    pane->editIntPreference(id);
    emit pane->renderImageListChanged();
}

} // namespace

KvRendAlbumPrefsIconSizeAction::KvRendAlbumPrefsIconSizeAction(QObject* parent)
    : KvAction(actionText(KvAlbumIntPref::IconSize), actionDescription(KvAlbumIntPref::IconSize),
               parent)
{
    nameAction(this, KvAlbumIntPref::IconSize);
}

QString KvRendAlbumPrefsIconSizeAction::getActionGroup() const
{
    // tr() takes the class name as its context, so the same words in the other two actions are
    // separate entries for a translator.
    return tr("Render Album");
}

void KvRendAlbumPrefsIconSizeAction::executeAction()
{
    runPaneDialog(KvAlbumIntPref::IconSize);
}

KvRendAlbumPrefsRendCntAction::KvRendAlbumPrefsRendCntAction(QObject* parent)
    : KvAction(actionText(KvAlbumIntPref::RenderCount),
               actionDescription(KvAlbumIntPref::RenderCount), parent)
{
    nameAction(this, KvAlbumIntPref::RenderCount);
}

QString KvRendAlbumPrefsRendCntAction::getActionGroup() const
{
    return tr("Render Album");
}

void KvRendAlbumPrefsRendCntAction::executeAction()
{
    runPaneDialog(KvAlbumIntPref::RenderCount);
}

KvRendAlbumPrefsRendSizeAction::KvRendAlbumPrefsRendSizeAction(QObject* parent)
    : KvAction(actionText(KvAlbumIntPref::RenderSize),
               actionDescription(KvAlbumIntPref::RenderSize), parent)
{
    nameAction(this, KvAlbumIntPref::RenderSize);
}

QString KvRendAlbumPrefsRendSizeAction::getActionGroup() const
{
    return tr("Render Album");
}

void KvRendAlbumPrefsRendSizeAction::executeAction()
{
    runPaneDialog(KvAlbumIntPref::RenderSize);
}
