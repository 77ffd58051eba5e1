// Album status messages through the host's main window.
#include "album/albumstatus.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"

#include <QStatusBar>

namespace {

// How long a message stays in the host's status bar.
const int kStatusMilliseconds = 15000;

} // namespace

void kvShowAlbumStatus(const QString& message)
{
    if (kvApp && kvApp->getInterface())
        kvApp->getInterface()->statusBar()->showMessage(message, kStatusMilliseconds);
}
