// KvEditTextureAction: its texts, filing and the editor it opens.
#include "plugin/edittextureaction.h"

#include "editor/rendereditoropener.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvstyle.h"

KvEditTextureAction::KvEditTextureAction()
    : KvAction(tr("Render Editor..."), tr("Capture Renders to an Album for viewing or editing"))
{
    // Must precede the icon lookup below, which passes this name to the style.
    setObjectName(QStringLiteral("KvEditTextureAction"));
    setToolTip(tr("Render Editor"));
    setWhatsThis(tr("<b>Render Editor:</b><br>Opens the Render Editor to allow editing or blending "
                    "of rendered images."));
    // With no application object or style, construction still succeeds and no icon is set here.
    if (kvApp && kvApp->getStyle())
        setIcon(kvApp->getStyle()->getActionIcon(objectName()));
}

QString KvEditTextureAction::getActionGroup() const
{
    return tr("Render");
}

QString KvEditTextureAction::getDefaultMenuPath() const
{
    // The ampersand makes R the mnemonic in Qt menus; the group name has none.
    return tr("&Render");
}

QString KvEditTextureAction::getDefaultToolBar() const
{
    return tr("Tools");
}

void KvEditTextureAction::init() { }

void KvEditTextureAction::executeAction()
{
    // -1 stands for no album entry, as entries count from 0.
    openRenderEditor(-1);
}
