// kvhost as a user runs it without a display: the headless demo into a
// temporary folder, and a script run after start-up renders.
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Starts the kvhost executable as a separate process and judges it from outside, by its exit code,
// its output and the files it leaves. startHost prepares the environment and the plug-in folder,
// and runHost adds the wait and collects the result in a Run. The demo and script tests go through
// runHost, while the terminate test calls startHost itself because it needs the process alive.
// Each test works in a temporary folder of its own.
struct Run
{
    // Stays -1 when the host timed out or crashed, which no expected exit code here equals.
    int status = -1;
    QString out;
    QString err;
};

// `platform` empty: none chosen, as on a machine without a display.
void startHost(QProcess& host, const QStringList& arguments, const QString& platform,
               const QString& tempBase = QString())
{
    // Starts from the environment of the test and takes out the display variables and the platform
    // choice, so the machine running the test does not decide which platform the host gets.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // On Unix, Qt takes its temporary folder from TMPDIR, so the files the host puts there can be
    // found and counted.
    if (!tempBase.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), tempBase);
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(KV_HOST_EXECUTABLE),
               QStringList{QStringLiteral("--plugin-dir"), QStringLiteral(KV_MODULE_DIR)}
                   + arguments);
}

Run runHost(const QStringList& arguments, const QString& platform = QString())
{
    QProcess host;
    startHost(host, arguments, platform);
    Run run;
    // Waits up to five minutes. On a timeout the host is killed and waited for, so that the
    // QProcess is not destroyed while it runs, and the Run goes back with status -1 and no output.
    if (!host.waitForFinished(300000)) {
        host.kill();
        host.waitForFinished();
        return run;
    }
    // The exit code has a meaning only after a normal exit.
    run.status = host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1;
    run.out = QString::fromLocal8Bit(host.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(host.readAllStandardError());
    return run;
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void demoWritesResultAndScreenshots();
    void scriptRunsAfterStartUpRenders();
    void failingScriptEndsTheHost_data();
    void failingScriptEndsTheHost();
    void terminateCleansUpTheAlbum();
};

void TestDemo::demoWritesResultAndScreenshots()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("demo"));
    // No platform chosen: the demo picks the offscreen one itself.
    const Run run = runHost({QStringLiteral("--demo"), out});
    QVERIFY2(run.status == 0, qPrintable(run.err));

    const QStringList names{"album-pane.png", "main-window.png", "result.png", "editor-results.png",
                            "editor-compare.png"};
    QStringList expected;
    for (const QString& name : names)
        expected << QDir::toNativeSeparators(QDir(out).filePath(name));
    // The comparison covers the whole standard output, so one extra line fails it. Empty parts are
    // dropped because of the final line break, and both lists are sorted because the order does
    // not matter.
    QStringList printed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    printed.sort();
    expected.sort();
    QCOMPARE(printed, expected);

    // The result has the Primary's size: the first of the three renders.
    const QImage primary(QDir(out).filePath("renders/render-0001.png"));
    QCOMPARE(primary.size(), QSize(640, 480));
    QVERIFY(QFileInfo::exists(QDir(out).filePath("renders/render-0003.png")));
    const QImage result(QDir(out).filePath("result.png"));
    QCOMPARE(result.size(), primary.size());
    // A Horizontal blend of two different renders is neither of them.
    const QImage secondary(QDir(out).filePath("renders/render-0002.png"));
    // Images of different formats compare as unequal, so both are converted first; the difference
    // must then come from the colours.
    QVERIFY(result.convertToFormat(QImage::Format_RGB32)
            != primary.convertToFormat(QImage::Format_RGB32));
    QVERIFY(result.convertToFormat(QImage::Format_RGB32)
            != secondary.convertToFormat(QImage::Format_RGB32));

    for (const char* shot :
         {"album-pane.png", "main-window.png", "editor-results.png", "editor-compare.png"}) {
        const QImage image(QDir(out).filePath(QLatin1String(shot)));
        // A missing or unreadable file loads as a null image of width 0 and fails here as well.
        QVERIFY2(image.width() > 200 && image.height() > 100, shot);
    }
    // The two editor pages differ: the Compare page is really shown.
    QVERIFY(QImage(QDir(out).filePath("editor-results.png"))
            != QImage(QDir(out).filePath("editor-compare.png")));
}

void TestDemo::scriptRunsAfterStartUpRenders()
{
    QTemporaryDir dir;
    QFile script(dir.filePath("check.js"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The new pane must count 0 renders while the host's own pane counts 2, which shows that
    // findPane returns the existing one. The 7 cannot be confused with success, with the 1 of a
    // failed script or with the 2 of a bad option.
    script.write("var made = new KvRendAlbumPane();\n"
                 "print('made:' + made.getHeaderText());\n"
                 "made.deleteLater();\n"
                 "var album = host.findPane('KvRendAlbumPane');\n"
                 "print('album:' + album.getHeaderText());\n"
                 "host.quit(7);\n");
    script.close();
    const Run run = runHost({"--settings", dir.filePath("settings.ini"), "--renders-dir",
                             dir.filePath("renders"), "--render", "2", "--script",
                             script.fileName()},
                            QStringLiteral("offscreen"));
    QVERIFY2(run.status == 7, qPrintable(run.err));
    const QString printed = run.out + run.err; // print() goes to the debug channel
    QVERIFY2(printed.contains("made: Renders : 0 of 10"), qPrintable(printed));
    QVERIFY2(printed.contains("album: Renders : 2 of 10"), qPrintable(printed));

    // A count that is not a number must end the host with 2 and name the option in the error
    // output.
    const Run bad = runHost({"--render", "x"}, QStringLiteral("offscreen"));
    QCOMPARE(bad.status, 2);
    QVERIFY(bad.err.contains("--render"));
}

void TestDemo::failingScriptEndsTheHost_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no file at all
    QTest::addColumn<QString>("message");
    // The throw stands on the second line of the script, and the message must give that line
    // number.
    QTest::newRow("throws") << QByteArray("var a = 1;\nthrow new Error('no such scene');\n")
                            << "check.js:2: Error: no such scene";
    QTest::newRow("unreadable") << QByteArray() << "check.js: cannot be read";
}

void TestDemo::failingScriptEndsTheHost()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("check.js");
    if (!script.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
    }
    // Neither script asks the host to quit, so it has to end by itself; if it kept running,
    // runHost would time out and return -1.
    const Run run = runHost({"--settings", dir.filePath("settings.ini"), "--script", path},
                            QStringLiteral("offscreen"));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

void TestDemo::terminateCleansUpTheAlbum()
{
    QTemporaryDir dir;
    const QString temp = dir.filePath("tmp");
    QVERIFY(QDir().mkpath(temp));
    QFile script(dir.filePath("ready.js"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("print('ready ' + host.findPane('KvRendAlbumPane').getHeaderText());\n");
    script.close();
    QProcess host;
    startHost(host,
              {"--settings", dir.filePath("settings.ini"), "--renders-dir", dir.filePath("renders"),
               "--render", "1", "--script", script.fileName()},
              QStringLiteral("offscreen"), temp);
    QString err;
    // The expression is evaluated again and again, and each read empties the pipe. The text is
    // therefore collected in err, or a message arriving in two pieces would be missed. The two
    // spaces after "ready" come from the script's own space and the one that starts the header
    // text.
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(host.readAllStandardError()))
                                 .contains("ready  Renders : 1 of 10"),
                             120000);
    // Looks through the folder anew at each call, so the same lambda serves before and after the
    // host ends.
    const auto albumFiles = [&temp] {
        QStringList files;
        QDirIterator it(temp, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    };
    // The entry's copy is written off the host's UI thread.
    QTRY_COMPARE_WITH_TIMEOUT(albumFiles().size(), 1, 60000);

    host.terminate(); // SIGTERM
    QVERIFY(host.waitForFinished(60000));
    // A process killed by an unhandled SIGTERM is reported as a crash exit, so a normal exit shows
    // that the host handled the signal. The code is 128 plus the signal number, 143.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 128 + 15);
    QCOMPARE(albumFiles(), QStringList());
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
