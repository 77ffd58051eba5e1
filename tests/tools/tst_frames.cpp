// The sequence machinery of kvedit on its own: frame fields in file names,
// frame lists, the runner and its summary, the progress texts.
#include "tools/framepattern.h"
#include "tools/frameprogress.h"
#include "tools/framerunner.h"
#include "tools/frameselection.h"

#include <QtTest>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

// Checks, without starting kvedit, the parts that turn a file pattern and a frame list into work:
// KvFramePattern maps frame numbers to file names and back, parseFrameSelection() and
// frameSelectionText() convert lists to and from text, and runFrames() spreads the frames over
// threads, with a summary and progress texts at the end. Most checks are tables of input and
// expected output. The runner tests instead hold the threads at condition variables until the
// wanted overlap happens, so they do not depend on timing unless something is broken. The
// declaration here lets QtTest carry std::vector<int> as a table column.
Q_DECLARE_METATYPE(std::vector<int>)

class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot ending in _data with the one of the same name and runs that once for
    // each row.
    void patternFiles_data();
    void patternFiles();
    void patternErrors_data();
    void patternErrors();
    void framesOnDisk();
    void selection_data();
    void selection();
    void selectionErrors_data();
    void selectionErrors();
    void selectionText_data();
    void selectionText();
    void runnerRunsJobsAtOnce();
    void runnerKeepsGoingPastAFailure();
    void runnerFinishesAFrameBesideTheNext();
    void summary_data();
    void summary();
    void progressTexts();
};

void TestFrames::patternFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("file"); // empty: not a sequence

    QTest::newRow("hash run") << "render.####.exr" << 7 << "render.0007.exr";
    // The run of # signs is a least width, so a longer number is written in full and not cut.
    QTest::newRow("number wider than the run") << "r.##.png" << 12345 << "r.12345.png";
    QTest::newRow("printf field") << "out/shot_%04d.png" << 42 << "out/shot_0042.png";
    QTest::newRow("unpadded printf field") << "f%d.png" << 3 << "f3.png";
    QTest::newRow("single hash") << "a#.png" << 0 << "a0.png";
    // Only the file name is searched for a field, so a # in a folder leaves a plain path.
    QTest::newRow("hash in a folder name is no field") << "take#2/still.png" << 5 << "";
    QTest::newRow("percent that is no field") << "50%.png" << 1 << "";
    QTest::newRow("plain file") << "/tmp/plate.png" << 9 << "";
}

void TestFrames::patternFiles()
{
    QFETCH(QString, path);
    QFETCH(int, frame);
    QFETCH(QString, file);
    const KvFramePattern pattern(path);
    // A path without a field is valid, not an error: isSequence() is false and fileFor() gives the
    // path back unchanged for any frame.
    QVERIFY(pattern.error().isEmpty());
    QCOMPARE(pattern.isSequence(), !file.isEmpty());
    QCOMPARE(pattern.fileFor(frame), file.isEmpty() ? path : file);
}

void TestFrames::patternErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("two runs") << "shot##.v##.png"
                              << "more than one frame number field";
    QTest::newRow("run and printf field") << "s.#.%04d.png"
                                          << "more than one frame number field";
    QTest::newRow("run too long") << "s.#################.png"
                                  << "more than 16 digits";
    // The first 0 asks for zero padding and the 100 after it is the width, so the limit of 16
    // holds for printf fields as well as for # runs.
    QTest::newRow("field too wide") << "s.%0100d.png"
                                    << "more than 16 digits";
}

void TestFrames::patternErrors()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    const KvFramePattern pattern(path);
    QVERIFY2(pattern.error().contains(message), qPrintable(pattern.error()));
    // A pattern with an error must not pass for a sequence, even though it does hold a field.
    QVERIFY(!pattern.isSequence());
}

void TestFrames::framesOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Created out of order on purpose, since the result must rise. "shot.12345.png" counts, being
    // what frame 12345 is called under ####, while "shot.02.png" does not, as frame 2 is
    // "shot.0002.png". The other three differ in extension, ending or beginning.
    for (const char* name : {"shot.0010.png", "shot.0002.png", "shot.12345.png", "shot.02.png",
                             "shot.0003.jpg", "shot.0004.png.tmp", "xshot.0005.png"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The name fits the pattern, but it is a folder, so 6 must not be found.
    QVERIFY(QDir(dir.path()).mkdir("shot.0006.png"));
    const KvFramePattern pattern(dir.filePath("shot.####.png"));
    QCOMPARE(pattern.framesOnDisk(), (std::vector<int>{2, 10, 12345}));
    // No match gives an empty list.
    QVERIFY(KvFramePattern(dir.filePath("none.####.png")).framesOnDisk().empty());
}

void TestFrames::selection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("frames");
    QTest::newRow("one frame") << "7" << std::vector<int>{7};
    QTest::newRow("range") << "1-5" << std::vector<int>{1, 2, 3, 4, 5};
    // Steps count from the first frame: 1, 4, 7, 10. The end is included only when a step lands on
    // it, so 0-5x4 below stops at 4, as 8 is past 5.
    QTest::newRow("range with a step") << "1-10x3" << std::vector<int>{1, 4, 7, 10};
    QTest::newRow("step past the end") << "0-5x4" << std::vector<int>{0, 4};
    // The order given is the order of work; nothing is sorted.
    QTest::newRow("list in its own order") << "9-11,1,5" << std::vector<int>{9, 10, 11, 1, 5};
    // A frame named again keeps its first place: 2 and the second 3 add nothing, and only 4 is
    // new.
    QTest::newRow("each frame once") << "1-3,2,3-4" << std::vector<int>{1, 2, 3, 4};
    QTest::newRow("spaces around items") << "1, 3" << std::vector<int>{1, 3};
}

void TestFrames::selection()
{
    QFETCH(QString, text);
    QFETCH(std::vector<int>, frames);
    std::vector<int> parsed;
    QString error;
    QVERIFY2(parseFrameSelection(text, parsed, error), qPrintable(error));
    QCOMPARE(parsed, frames);
}

void TestFrames::selectionText_data()
{
    QTest::addColumn<std::vector<int>>("frames");
    QTest::addColumn<QString>("text");
    QTest::newRow("one frame") << std::vector<int>{7} << "7";
    QTest::newRow("two in a row") << std::vector<int>{7, 8} << "7-8";
    QTest::newRow("steady step") << std::vector<int>{1, 4, 7, 10} << "1-10x3";
    // A step is written only from three frames on; a pair that is not in a row stays two single
    // numbers.
    QTest::newRow("two a step apart") << std::vector<int>{1, 5} << "1,5";
    // Runs are taken from the left, as long as the step holds: 20, 22, 24 go together, and 25
    // breaks the step and stands alone.
    QTest::newRow("runs and singles")
        << std::vector<int>{1, 2, 3, 9, 20, 22, 24, 25} << "1-3,9,20-24x2,25";
    // Ranges only rise, so falling frames are written one by one to keep their order.
    QTest::newRow("falling order kept") << std::vector<int>{5, 4, 3} << "5,4,3";
    QTest::newRow("none") << std::vector<int>{} << "";
}

// The text reads back as the same frames, in the same order.
void TestFrames::selectionText()
{
    QFETCH(std::vector<int>, frames);
    QFETCH(QString, text);
    QCOMPARE(frameSelectionText(frames), text);
    // Empty text is an error to the parser, as the first row of selectionErrors_data() shows, so
    // there is nothing to read back.
    if (frames.empty())
        return;
    std::vector<int> parsed;
    QString error;
    QVERIFY2(parseFrameSelection(text, parsed, error), qPrintable(error));
    QCOMPARE(parsed, frames);
}

void TestFrames::selectionErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "bad value '' for --frames";
    QTest::newRow("empty item") << "1,,3"
                                << "bad value '1,,3'";
    QTest::newRow("negative") << "-3"
                              << "bad value '-3'";
    QTest::newRow("backwards") << "10-1"
                               << "'10-1' ends before it starts";
    QTest::newRow("step zero") << "1-10x0"
                               << "needs a step of 1 or more";
    QTest::newRow("not a number") << "a-b"
                                  << "bad value 'a-b'";
    // The first number does not fit an int. The one in the next row does, but asks for 1000000000
    // frames, far over the limit, and so gets a message of its own.
    QTest::newRow("too large") << "1-9999999999"
                               << "bad value";
    QTest::newRow("too many frames") << "0-999999999"
                                     << "more than 1000000 frames";
}

void TestFrames::selectionErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Starts with a frame in it, so the last check shows that a failed parse empties the list
    // instead of leaving old frames.
    std::vector<int> frames{1};
    QString error;
    QVERIFY(!parseFrameSelection(text, frames, error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(frames.empty());
}

void TestFrames::runnerRunsJobsAtOnce()
{
    // Every frame waits until three are running: with fewer threads it
    // would time out and report it.
    std::mutex mutex;
    // Guards inside and peak, which the worker threads share.
    std::condition_variable cv;
    int inside = 0;
    int peak = 0;
    const std::vector<int> frames{4, 5, 6, 7, 8, 9};
    std::vector<int> doneOrder;
    const auto work = [&](int frame) {
        std::unique_lock<std::mutex> lock(mutex);
        peak = std::max(peak, ++inside);
        cv.notify_all();
        // The wait lets go of the mutex, so other threads can enter and raise the peak. The peak
        // never falls again, so once three have met, the remaining frames pass straight through.
        const bool met = cv.wait_for(lock, std::chrono::seconds(20), [&] { return peak >= 3; });
        --inside;
        KvFrameOutcome outcome;
        outcome.message = QString::number(frame * 10);
        // A time-out is handed back as a failed outcome and checked later in the test's own
        // thread.
        if (!met)
            outcome.kind = KvFrameOutcome::Failed;
        return outcome;
    };
    // The callback takes no lock of its own, so it counts on runFrames() calling it for one frame
    // at a time.
    const auto outcomes = runFrames(
        frames, 3, work, [&](int frame, const KvFrameOutcome&) { doneOrder.push_back(frame); });
    // The wait proves at least three at once; this also proves no more than the three asked for.
    QCOMPARE(peak, 3);
    QCOMPARE(int(outcomes.size()), 6);
    // Outcomes are in the order of the frames given, whatever order they ended in: index 0 is
    // frame 4 with the message "40".
    for (size_t i = 0; i < frames.size(); ++i) {
        QCOMPARE(outcomes[i].kind, KvFrameOutcome::Written);
        QCOMPARE(outcomes[i].message, QString::number(frames[i] * 10));
    }
    // The order of finishing is free, so it is sorted before the comparison with the rising list.
    std::sort(doneOrder.begin(), doneOrder.end());
    QCOMPARE(doneOrder, frames);
}

void TestFrames::runnerKeepsGoingPastAFailure()
{
    // One job and several, since a failure must not end the run in either case.
    for (int jobs : {1, 4}) {
        std::atomic<int> calls{0};
        const auto outcomes = runFrames(
            {1, 2, 3, 4, 5}, jobs,
            [&](int frame) {
                ++calls;
                // Something thrown by the work becomes a failed outcome with the exception's text,
                // and the thread goes on to other frames.
                if (frame == 2)
                    throw std::runtime_error("out of memory");
                KvFrameOutcome outcome;
                if (frame == 4) {
                    outcome.kind = KvFrameOutcome::Failed;
                    outcome.status = 3;
                }
                return outcome;
            },
            nullptr);
        QCOMPARE(calls.load(), 5);
        QCOMPARE(outcomes[1].kind, KvFrameOutcome::Failed);
        QVERIFY(outcomes[1].message.contains("out of memory"));
        // Index 3 is frame 4. A failure that is returned keeps the status the work gave it.
        QCOMPARE(outcomes[3].status, 3);
        QCOMPARE(outcomes[4].kind, KvFrameOutcome::Written);
    }
}

// A frame's finish runs while its job works on the next frame, gives the
// frame's final outcome (the one the done callback hears), and a job has one
// finish running at a time.
void TestFrames::runnerFinishesAFrameBesideTheNext()
{
    for (int jobs : {1, 2}) {
        std::mutex mutex;
        std::condition_variable cv;
        std::set<int> started;
        int finishing = 0;
        int mostFinishing = 0;
        bool overlapped = true;
        std::map<int, QString> heard;
        const std::vector<int> frames{1, 2, 3, 4, 5, 6};
        // The work for a frame notes that it has started and hands back a finish function. The
        // finish for an earlier frame waits for that note, which is how the test sees the two run
        // side by side.
        const auto work = [&](int frame) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                started.insert(frame);
            }
            cv.notify_all();
            KvFrameOutcome outcome;
            outcome.message = QStringLiteral("encoded");
            // Frame 6 covers an outcome without a finish: its "encoded" message has to stand as
            // the final one.
            if (frame == 6)
                return outcome; // nothing left to finish
            // The frame is copied because the finish runs after this call has returned and its
            // parameter is gone. The rest belongs to the test function, which outlives the run.
            outcome.finish = [&, frame] {
                std::unique_lock<std::mutex> lock(mutex);
                mostFinishing = std::max(mostFinishing, ++finishing);
                // The job's next frame starts while this one finishes.
                const int next = frame + jobs;
                if (next <= 6 && !cv.wait_for(lock, std::chrono::seconds(20), [&] {
                        return started.count(next) > 0;
                    }))
                    overlapped = false;
                // Counted down before the throw for frame 3, or the count would stay one too high
                // for the frames after it.
                --finishing;
                if (frame == 3)
                    throw std::runtime_error("sync failed");
                KvFrameOutcome last;
                if (frame == 4) {
                    last.kind = KvFrameOutcome::Failed;
                    last.status = 4;
                }
                last.message = QStringLiteral("finished %1").arg(frame);
                return last;
            };
            return outcome;
        };
        const auto outcomes = runFrames(frames, jobs, work,
                                        [&](int frame, const KvFrameOutcome& outcome) {
                                            // The callback must hear the final outcome, with no
                                            // finish left in it.
                                            QVERIFY(!outcome.finish);
                                            heard[frame] = outcome.message;
                                        });
        QVERIFY(overlapped);
        // One finish at a time for each job means at most as many at once as there are jobs.
        QVERIFY(mostFinishing <= jobs);
        QCOMPARE(outcomes[0].message, QStringLiteral("finished 1"));
        // Index 2 is frame 3: an exception from the finish replaces the outcome the work had given
        // and makes the frame a failure.
        QCOMPARE(outcomes[2].kind, KvFrameOutcome::Failed);
        QVERIFY(outcomes[2].message.contains("sync failed"));
        QCOMPARE(outcomes[3].status, 4);
        QCOMPARE(outcomes[5].message, QStringLiteral("encoded"));
        QCOMPARE(int(heard.size()), 6);
        // What the callback heard and what runFrames() returned must agree for each frame, the
        // failed ones included.
        for (size_t i = 0; i < frames.size(); ++i)
            QCOMPARE(heard[frames[i]], outcomes[i].message);
    }
}

void TestFrames::summary_data()
{
    QTest::addColumn<QList<int>>("kinds"); // per frame; frames are 1, 2, ...
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    // Kinds travel through the table as plain ints, which saves declaring the enum to QtTest;
    // summary() casts them back.
    const int w = KvFrameOutcome::Written;
    const int s = KvFrameOutcome::Skipped;
    const int f = KvFrameOutcome::Failed;
    QTest::newRow("all written") << QList<int>{w, w, w} << QList<int>{0, 0, 0}
                                 << "3 frames: 3 written, 0 skipped, 0 failed" << 0;
    QTest::newRow("skipped is no failure")
        << QList<int>{s} << QList<int>{0} << "1 frame: 0 written, 1 skipped, 0 failed" << 0;
    // The statuses are 4 for frame 2 and 3 for frame 4. The first in frame order wins, not the
    // smaller one.
    QTest::newRow("first failure's status")
        << QList<int>{w, f, w, f} << QList<int>{0, 4, 0, 3}
        << "4 frames: 2 written, 0 skipped, 2 failed (frames 2, 4)" << 4;
    QList<int> many;
    QList<int> statuses;
    // 13 failures are enough to pass the ten that are listed by number, which leaves "and 3 more".
    for (int i = 0; i < 13; ++i) {
        many << f;
        statuses << 3;
    }
    QTest::newRow("long failure list") << many << statuses
                                       << "13 frames: 0 written, 0 skipped, 13 failed (frames 1, "
                                          "2, 3, 4, 5, 6, 7, 8, 9, 10 and 3 more)"
                                       << 3;
}

void TestFrames::summary()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QList<int>, statuses);
    QFETCH(QString, text);
    QFETCH(int, status);
    std::vector<int> frames;
    std::vector<KvFrameOutcome> outcomes;
    // Frames count from 1 while the lists count from 0, so kinds[1] belongs to frame 2.
    for (int i = 0; i < kinds.size(); ++i) {
        frames.push_back(i + 1);
        KvFrameOutcome o;
        o.kind = KvFrameOutcome::Kind(kinds[i]);
        o.status = statuses[i];
        outcomes.push_back(o);
    }
    const KvSequenceSummary summary = summarizeFrames(frames, outcomes);
    QCOMPARE(summary.text(), text);
    QCOMPARE(summary.status, status);
}

void TestFrames::progressTexts()
{
    KvFrameOutcome outcome;
    outcome.message = QStringLiteral("wrote out.0012.png");
    QCOMPARE(frameProgressLine(3, 6, 12, outcome),
             QStringLiteral("[3/6] frame 12: wrote out.0012.png"));
    // With nothing done and no time passed there is no rate to work out, so dashes stand in for
    // the rate and the time left.
    QCOMPARE(frameProgressBar(0, 12, 0.0, 10),
             QStringLiteral("[----------]  0/12  -- frames/s  -- left"));
    // 3 frames in 2 seconds make 1.5 a second, and the 9 left then take 6 seconds. The bar fills
    // 10 x 3 / 12 = 2.5 places, rounded down to 2.
    QCOMPARE(frameProgressBar(3, 12, 2.0, 10),
             QStringLiteral("[##--------]  3/12  1.5 frames/s  0:06 left"));
    // 6 frames in half a second make 12 a second, shown without a decimal, unlike the smaller
    // rates.
    QCOMPARE(frameProgressBar(6, 6, 0.5, 4), QStringLiteral("[####]  6/6  12 frames/s  0:00 left"));
    // 7200 frames left at 1 a second are two hours, which brings in the hours field.
    QCOMPARE(frameProgressBar(1, 7201, 1.0, 4),
             QStringLiteral("[----]  1/7201  1.0 frames/s  2:00:00 left"));
}

// Nothing here needs a display, so a core application is enough.
QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
