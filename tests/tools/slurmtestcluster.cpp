// Bringing the test cluster up and down.
#include "tests/tools/slurmtestcluster.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Brings munged, slurmctld and slurmd up for a test and takes them down again. start() checks for
// root and the programs, points SLURM_CONF at the cluster's own slurm.conf, then starts munged,
// writes the config and starts the two Slurm daemons, which need both the munge socket and the
// config. SLURM_CONF does double duty: client tools reach the cluster through it, and stop() and
// the watchdog pick out the cluster's processes by it in /proc. A step that fails leaves its text
// through fail(), and stop() undoes whatever had been started.
const QStringList kPrograms = {"munged", "mungekey", "slurmctld", "slurmd",
                               "sbatch", "squeue",   "scancel"};

QString findProgram(const QString& name)
{
    // The second search is for daemons in the sbin folders, which an ordinary PATH may leave out.
    // An empty result means found in neither place.
    QString p = QStandardPaths::findExecutable(name);
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin"});
    return p;
}

// A TCP port nobody listens on now.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel to choose a free one, and getsockname() tells which. The
    // socket is closed before a daemon binds the port, so the port is free but not reserved. 0
    // comes back when either call fails.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool alive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": a zombie has ended.
    const QByteArray text = stat.readAll();
    // The name may hold brackets itself, so the last one counts: in "812 (a) b) Z 1" the state
    // letter stands two places after it.
    const int close = text.lastIndexOf(')');
    return close > 0 && text.size() > close + 2 && text[close + 2] != 'Z';
}

pid_t readPid(const QString& file)
{
    QFile f(file);
    // 0 stands for no pid yet: the file is missing, empty or not a number. startDaemon() polls
    // until the value is above 0.
    return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
}

bool waitFor(int timeoutMs, const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of 0, and a slow condition can run past the timeout.
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

KvSlurmTestCluster::KvSlurmTestCluster() = default;

KvSlurmTestCluster::~KvSlurmTestCluster()
{
    // This runs before m_dir is destroyed, so slurm.conf and the munge socket are still there for
    // scancel and squeue.
    stop();
}

bool KvSlurmTestCluster::fail(const QString& why, bool unavailable)
{
    m_reason = why;
    m_unavailable = unavailable;
    return false;
}

bool KvSlurmTestCluster::start()
{
    // These checks come before SLURM_CONF is changed and m_started is set, so after a failure here
    // stop() has nothing to undo.
    if (::geteuid() != 0)
        return fail(QStringLiteral("a Slurm cluster of the test's own needs root"), true);
    for (const QString& p : kPrograms) {
        if (findProgram(p).isEmpty())
            return fail(QStringLiteral("%1 is not installed (scripts/setup installs slurmctld, "
                                       "slurmd, slurm-client and munge)")
                            .arg(p),
                        true);
    }
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder"));
    for (const char* sub : {"munge", "state", "spool", "log"})
        QDir(m_dir.path()).mkpath(QLatin1String(sub));
    // Whether it was set is kept apart from its value, since a variable that was set but empty has
    // to come back empty rather than be removed.
    m_hadConf = qEnvironmentVariableIsSet("SLURM_CONF");
    m_oldConf = qgetenv("SLURM_CONF");
    qputenv("SLURM_CONF", QFile::encodeName(path("slurm.conf")));
    // Set before anything is launched: when a later step fails halfway, stop() still ends what
    // runs and restores SLURM_CONF.
    m_started = true;
    startWatchdog();
    if (!startMunge() || !writeConfig())
        return false;
    const QString conf = path("slurm.conf");
    if (!startDaemon(findProgram("slurmctld"), {"-i", "-f", conf}, path("slurmctld.pid"))
        || !startDaemon(findProgram("slurmd"), {"-f", conf}, path("slurmd.pid")))
        return false;
    return waitForNode(30000);
}

void KvSlurmTestCluster::startWatchdog()
{
    // Should the test be killed (a time-out, a crash), a shell outside the
    // cluster's environment waits for it to go and then kills every process
    // that carries the cluster's SLURM_CONF.
    const QString script =
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done\n"
                       "for p in /proc/[0-9]*; do\n"
                       "  tr '\\0' '\\n' < $p/environ 2>/dev/null | grep -qxF 'SLURM_CONF=%2' && "
                       "kill -9 ${p#/proc/} 2>/dev/null\n"
                       "done\n")
            .arg(::getpid())
            .arg(path("slurm.conf"));
    QProcess watchdog;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the variable left in, the watchdog would carry the mark itself, and both its own loop
    // and clusterProcesses() would take it for part of the cluster.
    env.remove(QStringLiteral("SLURM_CONF"));
    watchdog.setProcessEnvironment(env);
    watchdog.setProgram(QStringLiteral("/bin/sh"));
    watchdog.setArguments({"-c", script});
    watchdog.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (watchdog.startDetached(&pid))
        m_watchdog = pid_t(pid);
}

bool KvSlurmTestCluster::startMunge()
{
    // Mode 0711: other users may pass through the folder to the socket but cannot list it.
    QFile::setPermissions(path("munge"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                              | QFile::ExeOther);
    if (QProcess::execute(findProgram("mungekey"), {"--create", "--keyfile", path("munge/key")})
        != 0)
        return fail(QStringLiteral("mungekey could not make a key"));
    return startDaemon(findProgram("munged"),
                       {"--force", "--socket=" + path("munge/socket"),
                        "--key-file=" + path("munge/key"), "--pid-file=" + path("munge/pid"),
                        "--log-file=" + path("munge/log"), "--seed-file=" + path("munge/seed")},
                       path("munge/pid"));
}

bool KvSlurmTestCluster::writeConfig()
{
    // As `hostname -s` gives it: slurmd finds its node by that name.
    char name[256] = {};
    ::gethostname(name, sizeof(name) - 1);
    // "node7.lab" becomes "node7", which serves as both the controller's host and the node's name.
    const QString host = QString::fromLocal8Bit(name).section(QLatin1Char('.'), 0, 0);
    // With config_overrides Slurm believes the CPUs given here even on a machine that has fewer,
    // so tests can count on kCpus. The linuxproc and task/none plugins need no cgroups.
    QStringList lines = {
        "ClusterName=kvtest", "SlurmctldHost=" + host,
        QStringLiteral("SlurmctldPort=%1").arg(freePort()),
        QStringLiteral("SlurmdPort=%1").arg(freePort()), "SlurmUser=root", "SlurmdUser=root",
        "AuthType=auth/munge", "AuthInfo=socket=" + path("munge/socket"), "CredType=cred/munge",
        "StateSaveLocation=" + path("state"), "SlurmdSpoolDir=" + path("spool"),
        "SlurmctldPidFile=" + path("slurmctld.pid"), "SlurmdPidFile=" + path("slurmd.pid"),
        "SlurmctldLogFile=" + path("log/slurmctld.log"), "SlurmdLogFile=" + path("log/slurmd.log"),
        "ProctrackType=proctrack/linuxproc", "TaskPlugin=task/none", "SelectType=select/cons_tres",
        "SelectTypeParameters=CR_CPU", "SchedulerType=sched/builtin",
        "JobAcctGatherType=jobacct_gather/none", "AccountingStorageType=accounting_storage/none",
        "MpiDefault=none", "ReturnToService=2", "KillWait=2", "SlurmdParameters=config_overrides",
        // Tasks start on freed CPUs at the controller's next tick, not 3 s on.
        "SchedulerParameters=batch_sched_delay=0",
        QStringLiteral("NodeName=%1 NodeAddr=127.0.0.1 CPUs=%2 State=UNKNOWN").arg(host).arg(kCpus),
        "PartitionName=kv Nodes=ALL Default=YES MaxTime=INFINITE State=UP"};
    QFile conf(path("slurm.conf"));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(lines.join('\n').toUtf8() + '\n') <= 0)
        return fail(QStringLiteral("cannot write slurm.conf"));
    return true;
}

bool KvSlurmTestCluster::startDaemon(const QString& program, const QStringList& args,
                                     const QString& pidFile)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    // The daemons fork and the first process returns at once.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return fail(QStringLiteral("%1 did not start: %2")
                        .arg(program, QString::fromLocal8Bit(process.readAll()).trimmed()));
    // The pid wanted is that of the forked daemon, not of the process started above, so it has to
    // come from the file.
    if (!waitFor(10000, [&] { return readPid(pidFile) > 0; }))
        return fail(QStringLiteral("%1 wrote no pid file").arg(program));
    m_daemons.push_back(readPid(pidFile));
    return true;
}

bool KvSlurmTestCluster::waitForNode(int timeoutMs)
{
    // One node in one partition gives a single word, so the comparison holds only once that node
    // is ready for jobs.
    if (waitFor(timeoutMs, [&] { return tool("sinfo", {"-h", "-o", "%T"}).trimmed() == "idle"; }))
        return true;
    QFile log(path("log/slurmd.log"));
    log.open(QIODevice::ReadOnly);
    return fail(QStringLiteral("the node did not come up: sinfo says '%1'; slurmd.log ends: %2")
                    .arg(tool("sinfo", {"-h", "-o", "%T"}).trimmed(),
                         QString::fromLocal8Bit(log.readAll().right(600))));
}

QString KvSlurmTestCluster::tool(const QString& name, const QStringList& args) const
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(findProgram(name), args);
    process.waitForFinished(20000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool KvSlurmTestCluster::waitUntilIdle(int timeoutMs) const
{
    return waitFor(timeoutMs, [&] { return tool("squeue", {"-h"}).trimmed().isEmpty(); });
}

std::vector<pid_t> KvSlurmTestCluster::clusterProcesses() const
{
    // Job steps and their children carry the cluster's SLURM_CONF.
    const QByteArray mark = "SLURM_CONF=" + QFile::encodeName(path("slurm.conf"));
    // Starting from the noted daemons keeps them in the list even if their environment cannot be
    // read. One that does show the mark is listed twice.
    std::vector<pid_t> pids = m_daemons;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        // Entries such as "self" are no pids, and the test must not signal itself.
        if (!numeric || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(mark))
            pids.push_back(pid);
    }
    return pids;
}

void KvSlurmTestCluster::stop()
{
    if (!m_started)
        return;
    // Cleared first, so the destructor returns at once after an explicit stop().
    m_started = false;
    // Jobs are cancelled while slurmctld still runs to do it; only then are the daemons signalled.
    if (!m_daemons.empty()) {
        tool("scancel", {"--user=root"});
        waitUntilIdle(10000);
    }
    const std::vector<pid_t> pids = clusterProcesses();
    for (pid_t pid : pids)
        ::kill(pid, SIGTERM);
    const auto anyAlive = [&] {
        for (pid_t pid : pids) {
            if (alive(pid))
                return true;
        }
        return false;
    };
    if (!waitFor(5000, [&] { return !anyAlive(); })) {
        for (pid_t pid : pids) {
            if (alive(pid))
                ::kill(pid, SIGKILL);
        }
        waitFor(5000, [&] { return !anyAlive(); });
    }
    m_daemons.clear();
    // The watchdog goes last, so the cluster stays guarded while it is being taken down.
    if (m_watchdog > 0)
        ::kill(m_watchdog, SIGKILL);
    m_watchdog = 0;
    if (m_hadConf)
        qputenv("SLURM_CONF", m_oldConf);
    else
        qunsetenv("SLURM_CONF");
}
