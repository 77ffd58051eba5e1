// KvSafeFileWriter: temporary file, checked writes, fsync, rename.
#include "fileio/safefilewriter.h"

#include "fileio/fileerrortext.h"
#include "fileio/regularfilecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that image writers' small blocks cost few system calls.
constexpr int kBufferSize = 64 * 1024;
// Bounds the search for an unused temporary name in open().
constexpr int kTemporaryNameTries = 100;

// "shot.png" gives ".", "/shot.png" gives "/" and "/a/b.png" gives "/a". The temporary file goes
// into this folder because rename() cannot cross file systems.
QByteArray folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The directory entry of the rename reaches the device too; some file
// systems cannot sync a directory, which is no failure of the write.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

KvSafeFileWriter::KvSafeFileWriter(const QString& path, QObject* parent)
    : QIODevice(parent), m_path(path)
{
}

KvSafeFileWriter::~KvSafeFileWriter()
{
    // A writer destroyed without commit() drops its temporary file; after a commit this does
    // nothing.
    cancelWriting();
}

bool KvSafeFileWriter::open()
{
    if (isOpen())
        return false;
    m_failed = false;
    setErrorString(QString());

    // A link is written through, so the link itself stays.
    QString target = m_path;
    const QFileInfo info(m_path);
    if (info.isSymLink())
        target = info.symLinkTarget();
    const QString problem = kvWritableTargetProblem(target);
    if (!problem.isEmpty())
        return fail(problem);
    m_target = QFile::encodeName(target);

    struct stat existing;
    // The data in existing is valid only when this is true.
    const bool replaces = ::stat(m_target.constData(), &existing) == 0;
    const QByteArray stem = folderOf(m_target) + "/."
        + QFile::encodeName(QFileInfo(target).fileName());
    for (int attempt = 0; attempt < kTemporaryNameTries && m_fd < 0; ++attempt) {
        m_temporary = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // O_EXCL refuses a name already taken, so EEXIST alone leads to another try with a new
        // random suffix.
        m_fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);

    // Explicit permissions win, then those of the file being replaced, so a 0640 file stays 0640.
    // For a new file without either, 0666 less the umask stands.
    int mode = m_permissions;
    if (mode < 0 && replaces)
        mode = int(existing.st_mode & 07777);
    if (mode >= 0 && ::fchmod(m_fd, mode_t(mode)) != 0) {
        // Saved first because the close() and unlink() in removeTemporary() may change errno.
        const int err = errno;
        removeTemporary();
        return fail(err);
    }
    m_buffer.reserve(kBufferSize);
    // Unbuffered, since m_buffer does the collecting and a second buffer in QIODevice would hide
    // bytes from it.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 KvSafeFileWriter::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    // With 60000 bytes held and 8000 arriving, the sum passes 65536, so the held bytes go out
    // first. A block of the buffer's size or more then bypasses the buffer without overtaking
    // earlier data.
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    if (size >= kBufferSize)
        return writeAll(data, size) ? size : -1;
    m_buffer.append(data, int(size));
    return size;
}

bool KvSafeFileWriter::seek(qint64 pos)
{
    // Buffered bytes belong at the old position, so they are written before the descriptor moves.
    if (m_fd < 0 || m_failed || !flushBuffer())
        return false;
    if (::lseek(m_fd, off_t(pos), SEEK_SET) < 0)
        return fail(errno);
    return QIODevice::seek(pos);
}

bool KvSafeFileWriter::flushBuffer()
{
    const bool ok = writeAll(m_buffer.constData(), m_buffer.size());
    // Cleared on failure too; m_failed then stops further writes.
    m_buffer.clear();
    return ok;
}

bool KvSafeFileWriter::writeAll(const char* data, qint64 size)
{
    // write() may take only part of the data, so the loop goes on from where it stopped and
    // repeats a call interrupted by a signal.
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool KvSafeFileWriter::commit()
{
    if (m_fd < 0)
        return false;
    // The order is flush, fsync, close, rename: the target's name moves to the new file only after
    // its data has been synced.
    bool ok = !m_failed && flushBuffer();
    if (ok && ::fsync(m_fd) != 0)
        ok = fail(errno);
    // close() is where some file systems report a late write error.
    const int fd = m_fd;
    // Reset before close(), so a later cancelWriting() cannot close the same descriptor number
    // again.
    m_fd = -1;
    if (::close(fd) != 0 && ok)
        ok = fail(errno);
    // rename() swaps the file in one step, so others opening the target find either the old
    // content or the whole new one.
    if (ok && ::rename(m_temporary.constData(), m_target.constData()) != 0)
        ok = fail(errno);
    QIODevice::close();
    if (!ok) {
        ::unlink(m_temporary.constData());
        return false;
    }
    syncFolder(folderOf(m_target));
    m_temporary.clear();
    return true;
}

void KvSafeFileWriter::cancelWriting()
{
    if (m_fd < 0)
        return;
    removeTemporary();
    QIODevice::close();
}

// open() also calls this before the QIODevice is open, so closing the device is left to
// cancelWriting().
void KvSafeFileWriter::removeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_buffer.clear();
}

bool KvSafeFileWriter::fail(int errnum)
{
    return fail(kvFileErrorText(errnum));
}

// Returns false so that callers can report and leave in one statement.
bool KvSafeFileWriter::fail(const QString& reason)
{
    // The first failure is the one worth telling.
    if (!m_failed)
        setErrorString(QStringLiteral("cannot write '%1': %2").arg(m_path, reason));
    m_failed = true;
    return false;
}

bool KvSafeFileWriter::writeFile(const QString& path, const QByteArray& data, QString* error,
                                 int permissions)
{
    KvSafeFileWriter writer(path);
    writer.setPermissions(permissions);
    // The chain stops at the first step that fails, and the writer's destructor then removes what
    // is left of the temporary file.
    const bool ok = writer.open() && writer.write(data) == data.size() && writer.commit();
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}
