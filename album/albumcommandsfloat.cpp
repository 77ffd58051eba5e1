// Album commands: Save of an entry made from a float file writes its EXR.
#include "album/albumcommands.h"
#include "album/albumfloatcopy.h"
#include "album/albummodel.h"
#include "album/albumstatus.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvfileio.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"

#include <QFileInfo>

void KvAlbumCommands::saveFloatEntry(int index, const QString& start) const
{
    KvMainWindow* window = kvApp ? kvApp->getInterface() : nullptr;
    if (!window)
        return;
    const QString exr = QStringLiteral(".exr");
    QString file = QFileInfo(start).fileName() + exr;
    if (!window->doFileDialog(false, file, m_parent, start + exr, QStringLiteral("Save Image"),
                              QStringLiteral("EXR images (*.exr)")))
        return;
    if (!file.endsWith(exr, Qt::CaseInsensitive))
        file += exr;
    if (!window->checkExistingFile(file))
        return;
    // The entry's own file, once its copy is back.
    QString error;
    if (kvCopyFileSafely(m_model.entryFile(index), file, -1, &error))
        kvApp->getImageMgr()->setImageSavePath(KvFileIO::getFilePath(file));
    else
        kvShowAlbumStatus(QStringLiteral("Render Album: %1").arg(error));
}
