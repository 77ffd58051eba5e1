// KvRendAlbumAction: shows and hides the Render Album pane. The host's pane
// action does all of it; this class only names the pane.
#pragma once

#include "kvcore/kvpaneaction.h"

class KvRendAlbumAction : public KvPaneAction
{
    Q_OBJECT
public:
    KvRendAlbumAction() : KvPaneAction(QStringLiteral("KvRendAlbumPane")) { }
};
