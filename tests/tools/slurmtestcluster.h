// A one-node Slurm cluster of the test's own, in a temporary folder: its own
// munged (socket and key in the folder), slurmctld and slurmd on free ports,
// and a slurm.conf that SLURM_CONF points the test's children at. Nothing
// outside the folder is used, and the destructor stops every process the
// cluster started, whatever happened:
//
//     KvSlurmTestCluster cluster;
//     if (!cluster.start())
//         QSKIP(qPrintable(cluster.reason()));
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>
#include <vector>

class KvSlurmTestCluster
{
public:
    KvSlurmTestCluster();
    ~KvSlurmTestCluster();

    KvSlurmTestCluster(const KvSlurmTestCluster&) = delete;
    KvSlurmTestCluster& operator=(const KvSlurmTestCluster&) = delete;

    // False with reason() when the machine does not allow a cluster (not
    // root, the packages missing) or it did not come up.
    bool start();
    // True when start() failed for want of what the machine allows, not for
    // a fault: the test then skips rather than fails.
    bool unavailable() const { return m_unavailable; }
    const QString& reason() const { return m_reason; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    int cpus() const { return kCpus; }

    // Runs a Slurm client tool (squeue, scancel, ...) against the cluster.
    QString tool(const QString& name, const QStringList& args) const;
    // Waits until no job is pending or running; false after timeoutMs.
    bool waitUntilIdle(int timeoutMs) const;
    // Stops every job and every process of the cluster.
    void stop();

    static constexpr int kCpus = 8;

private:
    bool fail(const QString& why, bool unavailable = false);
    void startWatchdog();
    bool startMunge();
    bool writeConfig();
    bool startDaemon(const QString& program, const QStringList& args, const QString& pidFile);
    bool waitForNode(int timeoutMs);
    std::vector<pid_t> clusterProcesses() const;

    QTemporaryDir m_dir;
    QString m_reason;
    bool m_unavailable = false;
    bool m_started = false;
    QByteArray m_oldConf;
    bool m_hadConf = false;
    std::vector<pid_t> m_daemons;
    pid_t m_watchdog = 0;
};
