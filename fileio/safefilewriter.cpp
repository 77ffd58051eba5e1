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
constexpr int kTemporaryNameTries = 100;
// The longest name one folder entry may have here.
constexpr int kNameMax = 255;
// "." before the copied name, "." and up to seven base-36 digits after it.
constexpr int kTemporaryNameExtra = 9;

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

// The start of `name` that leaves room for the temporary name's extra
// characters, cut where a UTF-8 sequence begins.
QByteArray shortenedForTemporary(const QByteArray& name)
{
    int keep = kNameMax - kTemporaryNameExtra;
    if (name.size() <= keep)
        return name;
    while (keep > 0 && (uchar(name.at(keep)) & 0xC0) == 0x80)
        --keep;
    return name.left(keep);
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
    const bool replaces = ::stat(m_target.constData(), &existing) == 0;
    const QByteArray stem = folderOf(m_target) + "/."
        + shortenedForTemporary(QFile::encodeName(QFileInfo(target).fileName()));
    for (int attempt = 0; attempt < kTemporaryNameTries && m_fd < 0; ++attempt) {
        m_temporary = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        m_fd = ::open(m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);

    int mode = m_permissions;
    if (mode < 0 && replaces)
        mode = int(existing.st_mode & 07777);
    if (mode >= 0 && ::fchmod(m_fd, mode_t(mode)) != 0) {
        const int err = errno;
        removeTemporary();
        return fail(err);
    }
    m_buffer.reserve(kBufferSize);
    m_bufferStart = 0;
    m_size = 0;
    return QIODevice::open(ReadWrite | Unbuffered);
}

// QIODevice moves pos() after each call; the buffer holds the bytes from
// m_bufferStart on, so a write elsewhere sends it to the file first.
qint64 KvSafeFileWriter::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_failed)
        return -1;
    const qint64 at = pos();
    const bool follows = at == m_bufferStart + m_buffer.size();
    if ((!follows || m_buffer.size() + size > kBufferSize) && !flushBuffer())
        return -1;
    if (m_buffer.isEmpty())
        m_bufferStart = at;
    if (size >= kBufferSize) {
        if (!writeAt(data, size, at))
            return -1;
    } else {
        m_buffer.append(data, int(size));
    }
    m_size = qMax(m_size, at + size);
    return size;
}

qint64 KvSafeFileWriter::readData(char* data, qint64 maxSize)
{
    if (m_fd < 0 || m_failed || !flushBuffer())
        return -1;
    qint64 done = 0;
    while (done < maxSize) {
        const ssize_t got = ::pread(m_fd, data + done, size_t(maxSize - done), off_t(pos() + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool KvSafeFileWriter::seek(qint64 pos)
{
    if (m_fd < 0 || m_failed || pos < 0)
        return false;
    return QIODevice::seek(pos);
}

bool KvSafeFileWriter::flushBuffer()
{
    const bool ok = writeAt(m_buffer.constData(), m_buffer.size(), m_bufferStart);
    m_bufferStart += m_buffer.size();
    m_buffer.clear();
    return ok;
}

bool KvSafeFileWriter::writeAt(const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(m_fd, data, size_t(size), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool KvSafeFileWriter::commit()
{
    if (m_fd < 0)
        return false;
    bool ok = !m_failed && flushBuffer();
    if (ok && ::fsync(m_fd) != 0)
        ok = fail(errno);
    // Clean pages after the sync: dropping them loses nothing.
    if (ok && !m_keepCached)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    // close() is where some file systems report a late write error.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok)
        ok = fail(errno);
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

void KvSafeFileWriter::removeTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temporary.constData());
    m_temporary.clear();
    m_buffer.clear();
    m_bufferStart = 0;
    m_size = 0;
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
