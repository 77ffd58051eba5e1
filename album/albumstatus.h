// Album messages in the host's status bar: refusals and problems with the
// album's folders, shown for a while and then gone.
#pragma once

class QString;

void kvShowAlbumStatus(const QString& message);
