// The processes of the sequence benchmark: the tools found on the PATH
// (kvedit beside the benchmark), run to completion, pinned to some cores.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <sched.h>
#include <vector>

// The cores this process may run on; a case pinned to n of them takes the first n.
const std::vector<int>& allowedCpus()
{
    static const std::vector<int> cpus = [] {
        std::vector<int> list;
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) {
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &set))
                    list.push_back(cpu);
            }
        }
        return list;
    }();
    return cpus;
}

// Children started while this lives run on `count` cores (0: all allowed).
class CpuPin
{
public:
    explicit CpuPin(int count)
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        if (count <= 0)
            return;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int i = 0; i < count && i < int(allowedCpus().size()); ++i)
            CPU_SET(allowedCpus()[size_t(i)], &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    ~CpuPin() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
    CpuPin(const CpuPin&) = delete;
    CpuPin& operator=(const CpuPin&) = delete;

private:
    cpu_set_t m_saved;
};

QString toolPath(const QString& name)
{
    if (name == QLatin1String("kvedit"))
        return QCoreApplication::applicationDirPath() + QStringLiteral("/kvedit");
    return QStandardPaths::findExecutable(name);
}

bool runTool(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}
