// kvOutputIsDone, kvOutputFolderProblem.
#include "tools/outputcheck.h"

#include "editing/editorstate.h"
#include "fileio/imagefileend.h"
#include "fileio/imagefileread.h"
#include "tools/kveditoptions.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// The size of the result: the layer shown (the Primary under a blend), as
// read and then turned by its orientation.
QSize expectedSize(const KvEditOptions& options)
{
    // An active Secondary decides the size only with blend none and a file given; in the other
    // cases it is the Primary's.
    const bool showsSecondary = !options.secondaryFile.isEmpty()
        && options.look.blend.type == BlendNone && options.look.activeLayer == SecondaryLayer;
    const QString& input = showsSecondary ? options.secondaryFile : options.primaryFile;
    const std::optional<KvLookLayer>& layer = showsSecondary ? options.look.secondary
                                                             : options.look.primary;
    const QSize read = kvImageFileSize(input, readOptions(options));
    // An odd step swaps the sides: 4000x3000 becomes 3000x4000 at step 1 and stays as it is at
    // step 2.
    const bool quarterTurn = layer && layer->settings.orientation.rotStep % 2 == 1;
    return quarterTurn ? read.transposed() : read;
}

} // namespace

bool kvOutputIsDone(const KvEditOptions& options)
{
    const QFileInfo info(options.output);
    if (!info.isFile() || info.size() == 0 || !kvImageFileEndsWhole(options.output))
        return false;
    const QSize expected = expectedSize(options);
    // Two invalid sizes can compare equal, so without isValid() an unknown size could pass as
    // done.
    return expected.isValid() && kvImageFileSize(options.output) == expected;
}

QString kvOutputFolderProblem(const QString& output)
{
    const QString folder = QFileInfo(output).absolutePath();
    const QFileInfo info(folder);
    // Checked from the general to the particular, so the message names the first real cause.
    if (!info.exists())
        return QStringLiteral("cannot write '%1': the folder '%2' does not exist")
            .arg(output, folder);
    if (!info.isDir())
        return QStringLiteral("cannot write '%1': '%2' is not a folder").arg(output, folder);
    // Creating a file in a folder takes both write and search permission, hence W_OK with X_OK.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("cannot write '%1': the folder '%2' cannot be written to")
            .arg(output, folder);
    return QString();
}
