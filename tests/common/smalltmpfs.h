// KvSmallTmpfs: a tiny tmpfs of a given size, so a test can fill the disk and
// watch a write fail. Mounting needs root; where it is not allowed the
// fixture says why and the test skips:
//
//     KvSmallTmpfs disk(256 * 1024);
//     if (!disk.isMounted())
//         QSKIP(qPrintable(disk.skipReason()));
//     disk.fillToLeave(bytes);
//
// The mount is made in a mount namespace of the test's own where it can, so a
// crashed test leaves nothing mounted behind.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class KvSmallTmpfs
{
public:
    // Mounted on a folder of its own, or on `at` (an existing empty folder).
    explicit KvSmallTmpfs(qint64 bytes, const QString& at = QString()) : m_at(at)
    {
        if (::geteuid() != 0) {
            m_skipReason = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        privateMounts();
        const QByteArray point = QFile::encodeName(mountPoint());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", point.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_skipReason = QStringLiteral("cannot mount a tmpfs here: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }

    ~KvSmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(mountPoint()).constData(), MNT_DETACH);
    }

    KvSmallTmpfs(const KvSmallTmpfs&) = delete;
    KvSmallTmpfs& operator=(const KvSmallTmpfs&) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    QString path() const { return mountPoint(); }
    QString filePath(const QString& name) const { return mountPoint() + QLatin1Char('/') + name; }

    static qint64 blockSize() { return 4096; }
    qint64 freeBytes() const
    {
        struct statvfs info;
        if (::statvfs(QFile::encodeName(mountPoint()).constData(), &info) != 0)
            return -1;
        return qint64(info.f_bavail) * qint64(info.f_frsize);
    }
    // Fills the disk with a file of its own until only `bytes` (rounded down
    // to whole blocks) stay free. False when less is free already.
    bool fillToLeave(qint64 bytes)
    {
        const qint64 fill = freeBytes() - bytes;
        if (fill < 0)
            return false;
        QFile filler(filePath(QStringLiteral("filler-%1").arg(m_fillers++)));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(int(blockSize()), 'f');
        for (qint64 left = fill; left > 0; left -= blockSize())
            filler.write(block.constData(), qMin(left, blockSize()));
        return filler.flush();
    }

private:
    QString mountPoint() const { return m_at.isEmpty() ? m_dir.path() : m_at; }

    // A mount namespace of this process, its mounts kept from the host's.
    static void privateMounts()
    {
        static bool done = false;
        if (done)
            return;
        done = true;
        if (::unshare(CLONE_NEWNS) == 0)
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }

    QTemporaryDir m_dir;
    QString m_at;
    bool m_mounted = false;
    QString m_skipReason;
    int m_fillers = 0;
};
