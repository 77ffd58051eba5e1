// Runs a command-line tool of the build as a process and keeps what it said.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct KvToolRun
{
    int status = -1; // -1: it did not finish normally
    QString out;
    QString err;
};

// `environment` and `folder`, when given, replace the test's own.
inline KvToolRun runProgram(const QString& program, const QStringList& args,
                            const QProcessEnvironment& environment = QProcessEnvironment(),
                            const QString& folder = QString())
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, args);
    KvToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The tool in KV_BIN_DIR when the test runs under CTest, else `builtPath`.
inline QString toolPath(const QString& name, const QString& builtPath)
{
    const QString dir = qEnvironmentVariable("KV_BIN_DIR");
    return dir.isEmpty() ? builtPath : dir + QLatin1Char('/') + name;
}
