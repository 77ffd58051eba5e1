// The status file of a chunk, as JSON.
#include "tools/chunkstatus.h"

#include "fileio/libraryoutput.h"
#include "fileio/safefilewriter.h"
#include "tools/frameselection.h"
#include "tools/kveditoptions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

namespace {

// fromJson() refuses a file whose format or version differs from these, so raising the version
// makes status files already written unreadable.
const QString kFormat = QStringLiteral("kvedit-chunk-status");
constexpr int kVersion = 1;
// The status files of chunks are small; anything bigger is not one.
constexpr qint64 kMaxStatusBytes = 64 * 1024 * 1024;

// These words are stored in the file. kindFromName() compares against this same function, so
// writing and reading cannot drift apart.
const char* kindName(KvFrameOutcome::Kind kind)
{
    return kind == KvFrameOutcome::Written ? "written"
        : kind == KvFrameOutcome::Skipped  ? "skipped"
                                           : "failed";
}

// Leaves `kind` as it was when no name fits. A new kind has to be added to this list too, or its
// outcomes could be written but not read back.
bool kindFromName(const QString& name, KvFrameOutcome::Kind& kind)
{
    for (KvFrameOutcome::Kind k :
         {KvFrameOutcome::Written, KvFrameOutcome::Skipped, KvFrameOutcome::Failed}) {
        if (name == QLatin1String(kindName(k))) {
            kind = k;
            return true;
        }
    }
    return false;
}

} // namespace

QByteArray KvChunkStatus::toJson() const
{
    QJsonArray list;
    // Going by `frames` gives the chunk's order, not the map's. An outcome whose frame is not in
    // `frames` would not be written, which is why frameDone() adds the frame first.
    for (int frame : frames) {
        const auto it = outcomes.find(frame);
        if (it == outcomes.end())
            continue;
        QJsonObject o{{"frame", frame}, {"result", kindName(it->second.kind)}};
        if (it->second.kind == KvFrameOutcome::Failed) {
            o.insert("status", it->second.status);
            o.insert("reason", it->second.message);
        }
        list.append(o);
    }
    QJsonObject root{{"format", kFormat}, {"version", kVersion},
                     {"job", job},        {"frames", frameSelectionText(frames)},
                     {"outcomes", list},  {"finished", finished}};
    // Written only for a finished run, so that the 0 a running chunk starts with is not taken for
    // success.
    if (finished)
        root.insert("exitStatus", exitStatus);
    if (!error.isEmpty())
        root.insert("error", error);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool KvChunkStatus::fromJson(const QByteArray& json, KvChunkStatus& status)
{
    // Starts from an empty status, so nothing from an earlier read remains. After a false return
    // the fields may be partly filled and are not to be used.
    status = KvChunkStatus();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject root = doc.object();
    if (parseError.error != QJsonParseError::NoError || root.value("format").toString() != kFormat
        || root.value("version").toInt() != kVersion)
        return false;
    QString frameError;
    if (!parseFrameSelection(root.value("frames").toString(), status.frames, frameError))
        return false;
    status.job = root.value("job").toString();
    status.finished = root.value("finished").toBool();
    status.exitStatus = root.value("exitStatus").toInt();
    status.error = root.value("error").toString();
    for (const QJsonValue& v : root.value("outcomes").toArray()) {
        const QJsonObject o = v.toObject();
        KvFrameOutcome outcome;
        // toInt() gives 0 for a missing number, so without the isDouble() check an entry with no
        // frame would pass as frame 0.
        if (!o.value("frame").isDouble()
            || !kindFromName(o.value("result").toString(), outcome.kind))
            return false;
        outcome.status = o.value("status").toInt();
        outcome.message = o.value("reason").toString();
        status.outcomes[o.value("frame").toInt()] = outcome;
    }
    return true;
}

bool readChunkStatus(const QString& path, KvChunkStatus& status)
{
    QFile file(path);
    // The size is checked before readAll(), so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxStatusBytes)
        return false;
    return KvChunkStatus::fromJson(file.readAll(), status);
}

KvChunkStatusFile::KvChunkStatusFile(const QString& path, const std::vector<int>& frames)
    : m_path(path)
{
    m_status.frames = frames;
    // All tasks of a Slurm array share the array's job id, while SLURM_JOB_ID differs between
    // them. The shared id is what a submission can be matched by, so it comes first; the other
    // serves a job that is no array.
    m_status.job = qEnvironmentVariable("SLURM_ARRAY_JOB_ID", qEnvironmentVariable("SLURM_JOB_ID"));
    // Writing at once means that a run which dies before its first frame still leaves an
    // unfinished status.
    if (!m_path.isEmpty())
        write();
}

void KvChunkStatusFile::frameDone(int frame, const KvFrameOutcome& outcome)
{
    if (m_path.isEmpty())
        return;
    // A run given no --frames learns its frames as they end.
    if (std::find(m_status.frames.begin(), m_status.frames.end(), frame) == m_status.frames.end())
        m_status.frames.push_back(frame);
    m_status.outcomes[frame] = outcome;
    // The result is not used here: a failed write prints its error and the run goes on. The next
    // call writes everything again, and the write in finish() decides the exit status.
    write();
}

int KvChunkStatusFile::finish(int exitStatus)
{
    if (m_path.isEmpty())
        return exitStatus;
    m_status.finished = true;
    m_status.exitStatus = exitStatus;
    // Once a frame has ended, the outcomes carry the reasons, so this general text is kept for
    // runs that have none.
    if (exitStatus != 0 && m_status.outcomes.empty())
        m_status.error = QStringLiteral("kvedit stopped with status %1 before any frame (see the "
                                        "chunk's log)")
                             .arg(exitStatus);
    // A run that already failed keeps its own status, since that says more than the failed write.
    // Only a status of 0 is replaced.
    if (!write())
        return exitStatus != 0 ? exitStatus : int(ExitWriteFailed);
    return exitStatus;
}

bool KvChunkStatusFile::write()
{
    QString error;
    if (KvSafeFileWriter::writeFile(m_path, m_status.toJson(), &error))
        return true;
    std::fprintf(kvToolErrorStream(), "kvedit: %s\n", qPrintable(error));
    return false;
}
