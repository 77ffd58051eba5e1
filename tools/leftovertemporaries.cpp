// Clearing the temporaries of frames a killed task was writing.
#include "tools/leftovertemporaries.h"

#include "tools/framepattern.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

// Collects the hidden stem of each frame's output by folder, so that each folder is listed just
// once, then deletes the files there that are a stem plus a short suffix; a pattern that is not a
// sequence removes nothing.
int removeLeftoverTemporaries(const QString& outputPattern, const std::vector<int>& frames)
{
    const KvFramePattern output(outputPattern);
    if (!output.isSequence())
        return 0;
    // The hidden names ".NAME" of the frames, by folder.
    QMap<QString, QSet<QString>> stems;
    for (int frame : frames) {
        const QFileInfo file(output.fileFor(frame));
        stems[file.absolutePath()].insert(QLatin1Char('.') + file.fileName());
    }
    static const QRegularExpression suffix(QStringLiteral("^[0-9a-z]{1,7}$"));
    int removed = 0;
    for (auto it = stems.cbegin(); it != stems.cend(); ++it) {
        QDir dir(it.key());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // Splits at the last dot: ".a.0001.png.k3f9" gives the stem ".a.0001.png" and the
            // suffix "k3f9". remove() comes last, so only a full match is deleted.
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot > 0 && it.value().contains(name.left(dot))
                && suffix.match(name.mid(dot + 1)).hasMatch() && dir.remove(name))
                ++removed;
        }
    }
    return removed;
}
