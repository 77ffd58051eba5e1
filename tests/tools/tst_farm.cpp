// kvedit's farm options where no scheduler runs: the job folder and its
// script, the command list, the chunks run by hand, the summary read from
// status files, what a resubmission sends, and the errors. sbatch and squeue
// are small scripts of the test's own, first on the PATH.
#include "tests/common/noiseimage.h"
#include "tests/common/toolrun.h"

#include <QtTest>

#include <memory>

namespace {

// Runs the kvedit program as a separate process and checks what it prints, returns and leaves on
// disk. Before each test init() makes a fresh folder with a 12-frame noise shot and a plain local
// run of it in "local"; farm results are then compared with that run byte for byte. fakeTool()
// puts shell scripts in the folder's "bin", which kvedit() places first on the PATH, so a test
// decides what sbatch, squeue or sacct answer and can read back how they were called. Other tests
// write the status files themselves to set up a job's state without running it.
constexpr int kFrames = 12;

QString kveditPath()
{
    return toolPath(QStringLiteral("kvedit"), QStringLiteral(KVEDIT_PATH));
}

// A file that cannot be opened reads as empty bytes, just like an empty file. Where a missing
// frame matters, the dry-run test checks for existence first.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    // A short write counts as a failure too. Opening this way truncates, so a test can replace a
    // fake tool or a status file by writing it again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    // The execute bit is added to the permissions the file already has, for the owner only, which
    // is enough for the test's own children.
    return !executable || file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QString frameName(const QString& dir, int frame)
{
    // Four digits with leading zeros, so frame 7 gives "r.0007.png", the same name the pattern
    // r.####.png stands for in shot().
    return dir + QStringLiteral("/r.%1.png").arg(frame, 4, 10, QLatin1Char('0'));
}

// A status file as a chunk writes it.
QByteArray status(const QString& frames, const QString& outcomes, bool finished,
                  const QString& job = QString())
{
    // All four values go in with one arg() call, so a "%1" inside a value would not be replaced in
    // its turn. The outcomes are ready-made JSON objects joined by commas, as written() gives
    // them; the job is empty unless a test needs to tell submissions apart.
    return QStringLiteral("{\"format\": \"kvedit-chunk-status\", \"version\": 1, \"job\": \"%1\", "
                          "\"frames\": \"%2\", \"outcomes\": [%3], \"finished\": %4}")
        .arg(job, frames, outcomes, finished ? "true" : "false")
        .toUtf8();
}

QString written(int frame)
{
    return QStringLiteral("{\"frame\": %1, \"result\": \"written\"}").arg(frame);
}

} // namespace

class TestFarm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void dryRunWritesAFolderThatRunsByHand();
    void commandListGivesTheLocalResult();
    void statusAndResubmitFromStatusFiles();
    void submissionGoesThroughSbatch();
    void errors_data();
    void errors();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // kvedit with the test's bin folder (fake Slurm tools) first on the PATH.
    KvToolRun kvedit(const QStringList& args, const QString& pathDirs = QString()) const;
    KvToolRun shell(const QString& script) const;
    QStringList shot(const QString& out) const;
    // A fake tool that prints out on stdout and err on stderr, keeps its
    // arguments in NAME.args and exits with status.
    void fakeTool(const QString& name, const QString& out, const QString& err, int status) const;

    std::unique_ptr<QTemporaryDir> m_dir; // a new one for each test
};

// QtTest calls this before each test function and before each data row, so no test sees files left
// by another.
void TestFarm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const char* sub : {"shot", "out", "local", "bin"})
        QVERIFY(QDir(m_dir->path()).mkpath(QLatin1String(sub)));
    // The frame number seeds the noise, so the frames differ and a result written under the wrong
    // number shows up in the comparison.
    for (int f = 1; f <= kFrames; ++f)
        QVERIFY(noiseImage(32, 24, quint32(f)).save(frameName(path("shot"), f)));
    // The shot as a local run writes it.
    const KvToolRun local = runProgram(kveditPath(), shot(path("local")));
    QVERIFY2(local.status == 0, qPrintable(local.err));
}

KvToolRun TestFarm::kvedit(const QStringList& args, const QString& pathDirs) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A given pathDirs replaces the whole PATH rather than being put in front. errors() uses this
    // to leave no sbatch to be found.
    env.insert("PATH", pathDirs.isEmpty() ? path("bin") + ":/usr/bin:/bin" : pathDirs);
    // Without this a SLURM_CONF from the tester's own session would reach kvedit. The working
    // folder on the next line is the test's, so relative paths such as "shot/r.####.png" resolve
    // there.
    env.remove("SLURM_CONF");
    return runProgram(kveditPath(), args, env, m_dir->path());
}

KvToolRun TestFarm::shell(const QString& script) const
{
    return runProgram(QStringLiteral("/bin/sh"), {"-c", script});
}

QStringList TestFarm::shot(const QString& out) const
{
    // The same look and frames for every run, with only the output folder free. That is what
    // allows the files in "out" to be compared with those in "local". Callers append the farm
    // options to the list.
    return {"--primary", path("shot") + "/r.####.png", "--gamma",  "1.3", "--filter", "sharpen:low",
            "--output",  out + "/r.####.png",          "--frames", "1-12"};
}

void TestFarm::fakeTool(const QString& name, const QString& out, const QString& err,
                        int status) const
{
    // The arguments are saved one per line, and each call overwrites those of the last. The two
    // texts become printf formats inside single quotes: a percent sign is doubled so that it
    // prints as itself, a backslash and n in the text print as a line break, and a text must hold
    // no single quote.
    const QString script = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.args'\n"
                                          "printf '%2' ; printf '%3' >&2\nexit %4\n")
                               .arg(path("bin/" + name), QString(out).replace("%", "%%"),
                                    QString(err).replace("%", "%%"), QString::number(status));
    QVERIFY(writeFile(path("bin/" + name), script.toUtf8(), true));
}

// Checks the job folder in three steps: the files a dry run leaves, the options in the batch
// script, and the script itself run under /bin/sh with the array variables set by hand. Options
// are passed both as two arguments and joined by "=", so both forms are covered.
void TestFarm::dryRunWritesAFolderThatRunsByHand()
{
    // Relative paths, made absolute in the folder.
    const KvToolRun run = kvedit({"--primary",  "shot/r.####.png", "--gamma",
                                  "1.3",        "--filter",        "sharpen:low",
                                  "--output",   "out/r.####.png",  "--frames",
                                  "1-12",       "--jobs",          "3",
                                  "--submit",   "slurm",           "--chunk",
                                  "5",          "--job-dir",       "job",
                                  "--dry-run",  "--partition",     "kv",
                                  "--time",     "0:10:00",         "--mem=1G",
                                  "--job-name", "grade",           "--sbatch-arg=--qos=high"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("sbatch " + path("job/kvedit.sbatch")), qPrintable(run.out));
    // 12 frames in chunks of 5 give two full chunks and a rest of 2. Line n of the file belongs to
    // array task n, hence the array 1-3 expected below.
    QCOMPARE(fileBytes(path("job/chunks.txt")), QByteArray("1-5\n6-10\n11-12\n"));

    // The look is the one --save-look writes for the same settings.
    QCOMPARE(runProgram(kveditPath(),
                        {"--primary", "x.png", "--gamma", "1.3", "--filter", "sharpen:low",
                         "--save-look", path("saved.json")})
                 .status,
             0);
    QCOMPARE(fileBytes(path("job/look.json")), fileBytes(path("saved.json")));

    const QString script = QString::fromUtf8(fileBytes(path("job/kvedit.sbatch")));
    // The line break is part of the search, so "--array=1-3" would not be satisfied by
    // "--array=1-30". The 3 CPUs per task follow from --jobs 3.
    for (const QString& line :
         QStringList{"#SBATCH --array=1-3", "#SBATCH --cpus-per-task=3", "#SBATCH --partition=kv",
                     "#SBATCH --time=0:10:00", "#SBATCH --mem=1G", "#SBATCH --job-name=grade",
                     "#SBATCH --qos=high"})
        QVERIFY2(script.contains(line + QLatin1Char('\n')), qPrintable(line + "\n" + script));
    QVERIFY2(script.contains("exec " + kveditPath() + " \\\n    --look")
                 && script.contains(path("shot/r.####.png"))
                 && script.contains("--jobs 3 \\\n    --threads 1 \\\n"),
             qPrintable(script));

    // The script run by hand as task 2 does frames 6-10 as the local run did,
    // clearing first what a killed task left of its frames, and only that.
    for (const char* name : {".r.0007.png.1x9k2q", ".r.0007.png.keep-me", ".r.0001.png.1x9k2q"})
        QVERIFY(writeFile(path("out/") + name, "part"));
    // Setting the two variables in front of the command does what Slurm would do for an array
    // task. The path is quoted in case the temporary folder's name holds a space.
    const KvToolRun task = shell("SLURM_ARRAY_TASK_ID=2 SLURM_ARRAY_JOB_ID=7 sh '"
                                 + path("job/kvedit.sbatch") + "'");
    QVERIFY2(task.status == 0, qPrintable(task.err));
    // The loop covers all 12 frames, so it also fails if the task writes a frame outside 6-10.
    for (int f = 1; f <= kFrames; ++f)
        QCOMPARE(QFileInfo::exists(frameName(path("out"), f)), f >= 6 && f <= 10);
    // Names that start with a dot are listed only with the Hidden flag. The pattern leaves out the
    // finished frames, and the list comes sorted by name, which the expected order relies on.
    QCOMPARE(QDir(path("out")).entryList({".*"}, QDir::Files | QDir::Hidden),
             QStringList({".r.0001.png.1x9k2q", ".r.0007.png.keep-me"}));
    for (int f = 6; f <= 10; ++f)
        QCOMPARE(fileBytes(frameName(path("out"), f)), fileBytes(frameName(path("local"), f)));
    // The number in the file name is the task's, 2, while the job inside is the array job's, 7.
    const QString chunkStatus = QString::fromUtf8(fileBytes(path("job/status/chunk-2.json")));
    QVERIFY2(chunkStatus.contains("\"job\": \"7\"") && chunkStatus.contains("\"finished\": true"),
             qPrintable(chunkStatus));
}

// Checks that the printed commands need no scheduler and no fixed order, and that together they
// give the same bytes as one local run.
void TestFarm::commandListGivesTheLocalResult()
{
    const KvToolRun run = kvedit(shot(path("out")) << "--submit"
                                                   << "commands"
                                                   << "--chunk"
                                                   << "4"
                                                   << "--job-dir" << path("job"));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The list on standard output and the one in the folder must be the same to the byte, so
    // nothing else may be printed there.
    QCOMPARE(fileBytes(path("job/commands.txt")), run.out.toUtf8());
    // 12 frames in chunks of 4 give 1-4, 5-8 and 9-12, so the second line holds 5-8.
    QVERIFY(lines[1].contains("--frames 5-8 --skip-existing"));
    // One line at a time, as a farm manager would run them, in any order.
    for (int i : {2, 0, 1})
        QCOMPARE(shell(lines[i]).status, 0);
    for (int f = 1; f <= kFrames; ++f)
        QCOMPARE(fileBytes(frameName(path("out"), f)), fileBytes(frameName(path("local"), f)));
    const KvToolRun status = kvedit({"--job-status", path("job")});
    QCOMPARE(status.status, 0);
    QVERIFY2(status.out.contains("kvedit: 12 frames: 12 written, 0 skipped, 0 failed\n"),
             qPrintable(status.out));
}

// Sets up four chunks of 3 frames in different states by hand, then checks the report and which
// chunks are sent again. The two go by different evidence: the report counts what the status files
// say, while a resubmission also looks for the output files.
void TestFarm::statusAndResubmitFromStatusFiles()
{
    QCOMPARE(kvedit(shot(path("out")) << "--submit"
                                      << "slurm"
                                      << "--chunk"
                                      << "3"
                                      << "--job-dir" << path("job") << "--dry-run")
                 .status,
             0);
    // Chunk 1 done; chunk 2 lost frame 5; chunk 3 done, but its frame 9 has
    // since been removed; chunk 4 never ran.
    const QString failed = QStringLiteral(
        "{\"frame\": 5, \"result\": \"failed\", \"status\": 3, \"reason\": \"failed: cannot read "
        "'r.0005.png'\"}");
    QVERIFY(
        writeFile(path("job/status/chunk-1.json"),
                  status("1-3", QStringList{written(1), written(2), written(3)}.join(','), true)));
    QVERIFY(writeFile(path("job/status/chunk-2.json"),
                      status("4-6", QStringList{written(4), failed, written(6)}.join(','), true)));
    QVERIFY(
        writeFile(path("job/status/chunk-3.json"),
                  status("7-9", QStringList{written(7), written(8), written(9)}.join(','), true)));
    // Frame 5 is left out because it failed, 9 because it was removed, and 10-12 because they
    // never ran.
    for (int f : {1, 2, 3, 4, 6, 7, 8})
        QVERIFY(QFile::copy(frameName(path("local"), f), frameName(path("out"), f)));

    const KvToolRun report = kvedit({"--job-status", path("job")});
    // The report exits with the status stored for the failed frame, here 3 from the text above.
    QCOMPARE(report.status, 3); // frame 5 is the first to fail
    // Written are 1-4 and 6-9, which makes 8: frame 9 still counts, as its status says so. Failed
    // are 5 and the three frames of chunk 4 that no status mentions.
    QVERIFY2(report.out.contains("kvedit: frame 5: failed: cannot read 'r.0005.png'\n")
                 && report.out.contains("frames 10-12: 3 not done")
                 && report.out.contains("12 frames: 8 written, 0 skipped, 4 failed (frames 5, "
                                        "10, 11, 12)"),
             qPrintable(report.out));

    // Neither tool knows the job, as when it has long left the queue and accounting is off. That
    // must not stop a resubmission.
    fakeTool("squeue", "", "slurm_load_jobs error: Invalid job id specified", 1);
    fakeTool("sacct", "", "Slurm accounting storage is disabled", 1);
    const KvToolRun dry = kvedit({"--resubmit", path("job"), "--dry-run"});
    QCOMPARE(dry.status, 0);
    // Chunk 2 goes again for frame 5, chunk 3 for the missing file of frame 9 and chunk 4 because
    // it never ran. Chunk 1 is complete and stays out.
    QVERIFY2(dry.out.contains("would submit chunks 2-4 again: sbatch --array=2-4 "),
             qPrintable(dry.out));

    // A status left by an earlier submission says nothing of the latest.
    for (const char* id : {"40", "41"}) {
        fakeTool("sbatch", id, "", 0);
        QCOMPARE(kvedit({"--resubmit", path("job")}).status, 0);
        // The first 20 bytes are exactly the first argument, its line break and "--array=2", so
        // the rest of the array and the script path are not compared here.
        QCOMPARE(fileBytes(path("bin/sbatch.args")).left(20), QByteArray("--parsable\n--array=2"));
    }
    // The latest submission is 41. A status from job 40 is passed over, so all three frames count
    // as not done; the same text from job 41 is believed for frame 10, which leaves two.
    QVERIFY(writeFile(path("job/status/chunk-4.json"), status("10-12", written(10), false, "40")));
    QVERIFY(kvedit({"--job-status", path("job")}).out.contains("frames 10-12: 3 not done"));
    QVERIFY(writeFile(path("job/status/chunk-4.json"), status("10-12", written(10), false, "41")));
    QVERIFY(kvedit({"--job-status", path("job")}).out.contains("frames 10-12: 2 not done"));
}

void TestFarm::submissionGoesThroughSbatch()
{
    // With --parsable, sbatch prints the job number and perhaps a cluster name after a semicolon.
    // Only the 42 may end up in the job folder and the messages.
    fakeTool("sbatch", "42;kvtest\\n", "", 0);
    // Tasks still pending may be listed as one array line.
    fakeTool("squeue", "42_1|RUNNING\\n42_[2-3%2]|PENDING\\n", "", 0);
    const KvToolRun run = kvedit(shot(path("out")) << "--submit"
                                                   << "slurm"
                                                   << "--chunk"
                                                   << "4"
                                                   << "--job-dir" << path("job"));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains("submitted job 42: 3 chunks, 12 frames")
                 && run.out.contains("job folder: " + path("job")),
             qPrintable(run.out));
    // Just two arguments: a first submission leaves the array to the script's own #SBATCH line,
    // unlike a resubmission, which names its chunks.
    QCOMPARE(fileBytes(path("bin/sbatch.args")),
             "--parsable\n" + QFile::encodeName(path("job/kvedit.sbatch")) + '\n');
    QVERIFY(fileBytes(path("job/job.json")).contains("\"job\": \"42\""));

    // Still running: no second submission beside it.
    const KvToolRun busy = kvedit({"--resubmit", path("job")});
    QCOMPARE(busy.status, 2);
    QVERIFY2(busy.err.contains("job 42 still has 3 chunks pending or running"),
             qPrintable(busy.err));
    const KvToolRun report = kvedit({"--job-status", path("job")});
    QCOMPARE(report.status, 0);
    // Frames whose tasks squeue still lists are to do, not failed, so the exit status stays 0
    // although no status file exists yet.
    QVERIFY2(report.out.contains("0 frames: 0 written, 0 skipped, 0 failed; 12 frames still to do"),
             qPrintable(report.out));
}

void TestFarm::errors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sbatch"); // "": none on the PATH, else its refusal
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // The paths are relative, and the messages show them as typed. Where a message holds "%1",
    // errors() puts the test's folder in.
    const QStringList seq = {"--primary", "shot/r.####.png", "--output", "out/r.####.png"};
    QTest::newRow("no sbatch") << (seq + QStringList{"--submit", "slurm", "--job-dir", "j"}) << ""
                               << 5 << "sbatch not found on the PATH";
    QTest::newRow("sbatch refuses")
        << (seq + QStringList{"--submit", "slurm", "--job-dir", "j", "--partition", "gpu"})
        << "sbatch: error: Batch job submission failed: Invalid partition name specified" << 5
        << "sbatch refused the job: sbatch: error: Batch job submission failed: Invalid "
           "partition name specified";
    // init() has already made "shot", so it serves as the folder that is in the way. The "x" only
    // makes sure that some sbatch is there, so its absence cannot be the error.
    QTest::newRow("folder exists") << (seq + QStringList{"--submit", "slurm", "--job-dir", "shot"})
                                   << "x" << 2 << "job folder '%1/shot' exists";
    QTest::newRow("output folder missing")
        << QStringList{"--primary",       "shot/r.####.png", "--output",
                       "none/r.####.png", "--submit",        "commands"}
        << "x" << 4 << "output 'none/r.####.png' cannot be written: its folder";
    QTest::newRow("input folder missing")
        << QStringList{"--primary", "plates/r.####.png", "--output", "out/r.####.png", "--frames",
                       "1-3",       "--submit",          "commands"}
        << "x" << 2 << "input 'plates/r.####.png' is not there ('%1/plates' does not exist)";
    QTest::newRow("one image") << QStringList{"--primary", "shot/r.0001.png", "--output",
                                              "out/a.png", "--submit",        "slurm"}
                               << "x" << 2 << "--submit needs an output sequence";
    QTest::newRow("unknown scheduler") << (seq + QStringList{"--submit", "pbs"}) << "x" << 2
                                       << "bad value 'pbs' for --submit: expected slurm|commands";
    QTest::newRow("chunk of none") << (seq + QStringList{"--submit", "slurm", "--chunk", "0"})
                                   << "x" << 2 << "bad value '0' for --chunk";
    QTest::newRow("wait with commands") << (seq + QStringList{"--submit", "commands", "--wait"})
                                        << "x" << 2 << "--wait goes with --submit slurm";
    QTest::newRow("sbatch option alone")
        << (seq + QStringList{"--partition", "kv"}) << "x" << 2 << "the sbatch options";
    QTest::newRow("not a job folder")
        << QStringList{"--job-status", "shot"} << "x" << 2 << "'shot' is not a kvedit job folder";
    // No folder "j" is made, so the clash of options has to be reported before the job folder is
    // looked at.
    QTest::newRow("shot with resubmit") << QStringList{"--resubmit", "j", "--primary", "a.png"}
                                        << "x" << 2 << "'--primary' does not go with --resubmit";
}

void TestFarm::errors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, sbatch);
    QFETCH(int, status);
    QFETCH(QString, message);
    // The fake sbatch always exits with 1, so a row with any text here tests either its refusal or
    // an error found without it.
    if (!sbatch.isEmpty())
        fakeTool("sbatch", "", sbatch, 1);
    // Without the test's bin folder, and no sbatch anywhere else on it.
    const KvToolRun run = kvedit(args, sbatch.isEmpty() ? path("none") : QString());
    QCOMPARE(run.status, status);
    // The argument is filled in only where there is a place for it, since arg() warns when the
    // text has no marker.
    QVERIFY2(run.err.contains(message.contains("%1") ? message.arg(m_dir->path()) : message),
             qPrintable(run.err));
    // Whatever went wrong, no frame may have been written.
    QVERIFY(!QFileInfo::exists(frameName(path("out"), 1)));
}

// Guiless gives a core application only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFarm)
#include "tst_farm.moc"
