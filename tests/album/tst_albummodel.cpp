// The album model on its own, with no pane and no host core: capture and
// generated names, trimming to the number of renders, pins that survive it,
// refusals and their reasons, the preferences' table, names from files,
// renames and bringing a removed entry back.
#include "album/albumintpreference.h"
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "memoryalbumhost.h"
#include "tests/common/imagewords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A model on a host of its own, in a temporary folder.
struct ModelRig
{
    explicit ModelRig(const QHash<QString, int>& settings = {})
    {
        auto owned = std::make_unique<MemoryAlbumHost>(dir.path());
        host = owned.get();
        host->settings = settings;
        model = std::make_unique<KvAlbumModel>(std::move(owned));
        model->createTempFolder();
        model->loadPreferences();
    }

    QString albumFolder() const { return dir.path() + QStringLiteral("/RenderAlbumTmp"); }
    QStringList albumFiles() const
    {
        return QDir(albumFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // An image file outside the album, of one colour.
    QString writeFile(const QString& name, int w, int h) const
    {
        const QString path = dir.filePath(name);
        filled(w, h, 0xFF336699, QImage::Format_RGB32).save(path);
        return path;
    }
    int add(const QString& name, int w = 8, int h = 8)
    {
        QImage image = filled(w, h, 0xFF808080, QImage::Format_RGB32);
        QString n = name;
        return model->addImage(&image, n);
    }
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < model->count(); ++i)
            result << model->entry(i)->getName();
        return result;
    }

    QTemporaryDir dir;
    MemoryAlbumHost* host = nullptr;
    std::unique_ptr<KvAlbumModel> model;
};

} // namespace

class AlbumModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Renders take the counter after it advanced, unnamed images before; a
    // render while capture is off still advances it. Each entry's file lives
    // exactly as long as the entry.
    void captureAndNames()
    {
        ModelRig rig;
        QSignalSpy changed(rig.model.get(), &KvAlbumModel::entriesChanged);
        const QString render = rig.writeFile(QStringLiteral("r.png"), 16, 12);
        QImage image = filled(4, 4, 0xFF808080, QImage::Format_RGB32);
        QString name;
        QCOMPARE(rig.model->addImage(&image, name), 0);
        QCOMPARE(name, QStringLiteral("EditImage 0"));
        QCOMPARE(rig.model->captureRender(render, 1500), 1);
        rig.model->setCapture(false);
        QCOMPARE(rig.model->captureRender(render, -1), -1);
        rig.model->setCapture(true);
        QCOMPARE(rig.model->captureRender(render, -1), 2);
        QCOMPARE(rig.names(), QStringList({"EditImage 0", "Render 2", "Render 4"}));
        QCOMPARE(changed.count(), 3);
        QCOMPARE(rig.host->settings.value(QStringLiteral("CaptureRenders")), 1);

        const KvAlbumEntryDetails details = rig.model->entry(1)->getDetails();
        QCOMPARE(details.pixelSize, QSize(16, 12));
        QCOMPARE(details.renderMilliseconds, qint64(1500));
        QCOMPARE(details.sourceFile, render);
        QImage read;
        QCOMPARE(rig.model->readImage(1, &read), 0);
        QCOMPARE(read.size(), QSize(16, 12));

        rig.model->finishFiles();
        changed.clear(); // the thumbnails came
        const QString file = rig.model->entry(0)->getFilePath();
        QVERIFY(rig.model->removeEntry(0));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!rig.model->removeEntry(5));
        QCOMPARE(changed.count(), 1);
        rig.model.reset();
        QVERIFY(rig.albumFiles().isEmpty());
    }

    // Additions past the maximum drop the oldest entries, with their files,
    // in one go; a maximum of 0 keeps nothing.
    void trimmingToTheNumberOfRenders_data()
    {
        QTest::addColumn<int>("before"); // entries added under the default maximum
        QTest::addColumn<int>("maximum"); // then set, before one more addition
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("status"); // what the status bar is told, if anything
        QTest::newRow("lowered from 10 to 3")
            << 10 << 3 << 2 << QStringList({"e8", "e9", "new"})
            << "e0, e1, e2, e3, e4, e5, e6 and e7 left the album: Number of Renders is 3";
        QTest::newRow("one over") << 2 << 2 << 1 << QStringList({"e1", "new"})
                                  << "e0 left the album: Number of Renders is 2";
        QTest::newRow("room left") << 2 << 5 << 2 << QStringList({"e0", "e1", "new"}) << "";
        QTest::newRow("keeps nothing")
            << 2 << 0 << -1 << QStringList() << "e0 and e1 left the album: Number of Renders is 0";
    }
    void trimmingToTheNumberOfRenders()
    {
        QFETCH(int, before);
        QFETCH(int, maximum);
        QFETCH(int, index);
        QFETCH(QStringList, names);
        QFETCH(QString, status);
        ModelRig rig;
        for (int i = 0; i < before; ++i)
            QCOMPARE(rig.add(QStringLiteral("e%1").arg(i)), i);
        rig.model->setIntPreference(KvAlbumIntPref::RenderCount, maximum);
        QCOMPARE(rig.model->count(), before); // nothing trimmed yet
        QCOMPARE(rig.host->settings.value(QStringLiteral("MaxImages")), maximum);

        QSignalSpy told(rig.model.get(), &KvAlbumModel::statusMessage);
        QCOMPARE(rig.add(QStringLiteral("new")), index);
        QCOMPARE(rig.names(), names);
        // No silent evictions: the status bar names every entry that left.
        QStringList messages;
        for (const QList<QVariant>& message : told)
            messages << message.at(0).toString();
        QCOMPARE(messages, status.isEmpty() ? QStringList() : QStringList{status});
        QStringList files;
        for (const QString& name : names)
            files << name + QStringLiteral(".jpg");
        files.sort();
        // Copies of trimmed entries take their files with them as they end.
        rig.model->finishFiles();
        QCOMPARE(rig.albumFiles(), files);
    }

    // Kept entries are passed over; an album of kept entries grows past its
    // maximum, and with a maximum of 0 the kept ones stay.
    void pinsSurviveTrimming()
    {
        ModelRig rig({{QStringLiteral("MaxImages"), 3}});
        for (const char* name : {"a", "b", "c"})
            rig.add(QString::fromLatin1(name));
        QSignalSpy shown(rig.model.get(), &KvAlbumModel::appearanceChanged);
        rig.model->setKept(0, true);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(rig.add(QStringLiteral("d")), 2);
        QCOMPARE(rig.names(), QStringList({"a", "c", "d"}));
        rig.model->setKept(1, true);
        rig.model->setKept(2, true);
        QCOMPARE(rig.add(QStringLiteral("e")), 3);
        QCOMPARE(rig.names(), QStringList({"a", "c", "d", "e"}));
        QCOMPARE(rig.add(QStringLiteral("f")), 3);
        QCOMPARE(rig.names(), QStringList({"a", "c", "d", "f"}));

        rig.model->setIntPreference(KvAlbumIntPref::RenderCount, 0);
        QCOMPARE(rig.add(QStringLiteral("g")), -1);
        QCOMPARE(rig.names(), QStringList({"a", "c", "d"}));
        rig.model->finishFiles();
        QCOMPARE(rig.albumFiles(), QStringList({"a.jpg", "c.jpg", "d.jpg"}));
    }

    // What the album does not take leaves it as it was, with the reason. A
    // full disk shows when the entry's copy is written: the entry is there
    // at first and goes again.
    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason"); // "%1": the album folder
        QTest::newRow("image too wide") << "image 2049x10"
                                        << "2049 \u00d7 10 is over the 2048 limit";
        QTest::newRow("file too high") << "file 10x2049"
                                       << "10 \u00d7 2049 is over the 2048 limit";
        QTest::newRow("file missing") << "missing file"
                                      << "gone.png is missing";
        QTest::newRow("not an image") << "text file"
                                      << "notes.png is not an image the album can read";
        QTest::newRow("disk full")
            << "disk full"
            << "its copy could not be written in %1 (No space left on device)";
        QTest::newRow("no temporary folder")
            << "no folder"
            << "the album has no folder for its copies: no folder here";
        QTest::newRow("no image files") << "no image files"
                                        << "";
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        ModelRig rig;
        rig.add(QStringLiteral("before"));
        rig.model->finishFiles();
        QSignalSpy changed(rig.model.get(), &KvAlbumModel::entriesChanged);
        int index = 0;
        if (what.startsWith(QLatin1String("image"))) {
            index = rig.add(QStringLiteral("big"), 2049, 10);
        } else if (what == QLatin1String("file 10x2049")) {
            index = rig.model->addImageFile(rig.writeFile(QStringLiteral("tall.png"), 10, 2049));
        } else if (what == QLatin1String("missing file")) {
            index = rig.model->addImageFile(rig.dir.filePath(QStringLiteral("gone.png")));
        } else if (what == QLatin1String("text file")) {
            QFile text(rig.dir.filePath(QStringLiteral("notes.png")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("no pixels here");
            text.close();
            index = rig.model->addImageFile(text.fileName());
        } else {
            rig.host->diskFull = what == QLatin1String("disk full");
            rig.host->imageFiles = what != QLatin1String("no image files");
            if (what == QLatin1String("no folder")) {
                rig.host->temp.clear();
                rig.host->tempProblem = QStringLiteral("no folder here");
            }
            index = rig.add(QStringLiteral("refused"));
        }
        const bool late = what == QLatin1String("disk full");
        QSignalSpy status(rig.model.get(), &KvAlbumModel::statusMessage);
        QCOMPARE(index, late ? 1 : -1);
        rig.model->finishFiles();
        const QString why = reason.arg(QDir::toNativeSeparators(rig.albumFolder()));
        QCOMPARE(rig.model->lastRefusal(), why);
        QCOMPARE(rig.names(), QStringList({"before"}));
        QCOMPARE(rig.albumFiles(), QStringList({"before.jpg"}));
        QCOMPARE(changed.count(), late ? 2 : 0);
        if (late)
            QCOMPARE(status.value(0).value(0).toString(),
                     QStringLiteral("refused not added: %1").arg(why));
    }

    // A refused render is announced with its name and reason; switched-off
    // capture is no refusal; the files of a batch are refused together.
    void refusedRendersAndFiles()
    {
        ModelRig rig;
        QSignalSpy refused(rig.model.get(), &KvAlbumModel::renderRefused);
        QSignalSpy accepted(rig.model.get(), &KvAlbumModel::renderAccepted);
        QSignalSpy status(rig.model.get(), &KvAlbumModel::statusMessage);
        const QString big = rig.writeFile(QStringLiteral("big.png"), 3000, 2000);
        QCOMPARE(rig.model->captureRender(big, -1), -1);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(),
                 QStringLiteral("Render 1 not captured: 3000 \u00d7 2000 is over the 2048 limit"));
        QCOMPARE(rig.model->captureRender(rig.writeFile(QStringLiteral("ok.png"), 8, 8), -1), 0);
        QCOMPARE(accepted.count(), 1);
        rig.model->setCapture(false);
        QCOMPARE(rig.model->captureRender(big, -1), -1);
        QCOMPARE(refused.count() + accepted.count(), 2);

        QCOMPARE(rig.model->addDroppedFiles({big, rig.writeFile(QStringLiteral("fill.png"), 4, 4)},
                                            {QStringLiteral("http://x/y.png")}),
                 1);
        QCOMPARE(rig.names(), QStringList({"Render 2", "fill"}));
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.last().at(0).toString(),
                 QStringLiteral("big.png not added: 3000 \u00d7 2000 is over the 2048 limit; "
                                "http://x/y.png not added: it is not a local file"));
    }

    // Files the host did not render take their base name and leave the
    // render counter alone; switched-off capture takes none.
    void filesNamedAfterThemselves()
    {
        ModelRig rig;
        QCOMPARE(rig.model->captureFile(rig.writeFile(QStringLiteral("shotB_v003.png"), 8, 8)), 0);
        QCOMPARE(rig.model->captureFile(rig.writeFile(QStringLiteral("plate.v2.tif"), 8, 8)), 1);
        QCOMPARE(rig.model->captureRender(rig.writeFile(QStringLiteral("r.png"), 8, 8), 10), 2);
        QCOMPARE(rig.names(), QStringList({"shotB_v003", "plate.v2", "Render 1"}));
        QCOMPARE(rig.model->entry(0)->getDetails().renderMilliseconds, qint64(-1));
        rig.model->setCapture(false);
        QCOMPARE(rig.model->captureFile(rig.writeFile(QStringLiteral("late.png"), 8, 8)), -1);
        QCOMPARE(rig.model->count(), 3);
    }

    // An empty name is refused; a name another entry has gets the first
    // free " (N)"; an entry keeps its own name without a suffix.
    void renames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("names");
        const QStringList before{"a", "b", "b (2)"};
        QTest::newRow("empty") << 0 << "" << false << before;
        QTest::newRow("blanks") << 0 << "   " << false << before;
        QTest::newRow("free") << 0 << " c " << true << QStringList({"c", "b", "b (2)"});
        QTest::newRow("own name") << 1 << "b" << true << before;
        QTest::newRow("taken") << 0 << "a (2)" << true << QStringList({"a (2)", "b", "b (2)"});
        QTest::newRow("taken twice") << 0 << "b" << true << QStringList({"b (3)", "b", "b (2)"});
        QTest::newRow("suffix of its own") << 2 << "b" << true << QStringList({"a", "b", "b (2)"});
        QTest::newRow("no entry") << 3 << "d" << false << before;
    }
    void renames()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(bool, done);
        QFETCH(QStringList, names);
        ModelRig rig;
        for (const char* n : {"a", "b", "b (2)"})
            rig.add(QString::fromLatin1(n));
        rig.model->finishFiles();
        QCOMPARE(rig.model->rename(index, name), done);
        QCOMPARE(rig.names(), names);
        // Names and files stay one to one.
        for (int i = 0; i < rig.model->count(); ++i)
            QCOMPARE(QFileInfo(rig.model->entry(i)->getFilePath()).completeBaseName(), names.at(i));
    }

    // An undoable removal keeps the file for Undo, which brings the entry
    // back under its name, pin and details, as near its place as the album
    // now allows; a final removal, another removal or a file that went
    // meanwhile leaves nothing to bring back. The kept file goes with the model.
    void undoRemove()
    {
        using Removal = KvAlbumModel::Removal;
        ModelRig rig;
        for (const char* n : {"a", "b", "c"})
            rig.add(QString::fromLatin1(n));
        rig.model->finishFiles();
        rig.model->setKept(1, true);
        const KvAlbumEntryDetails details = rig.model->entry(1)->getDetails();
        const QString bFile = rig.model->entry(1)->getFilePath();

        QVERIFY(rig.model->removeEntry(1, Removal::Undoable));
        QVERIFY(QFileInfo::exists(bFile));
        QCOMPARE(rig.model->undoRemove(), 1);
        QCOMPARE(rig.names(), QStringList({"a", "b", "c"}));
        const KvRendAlbumImageItem* back = rig.model->entry(1);
        QVERIFY(back->isKept());
        QCOMPARE(back->getDetails(), details);
        QCOMPARE(back->getThumbnail().size(), rig.model->entry(0)->getThumbnail().size());
        QImage read;
        QCOMPARE(rig.model->readImage(1, &read), 0);
        QCOMPARE(rig.model->undoRemove(), -1); // once only

        // The place is held to the album as it is now.
        QVERIFY(rig.model->removeEntry(2, Removal::Undoable));
        QVERIFY(rig.model->removeEntry(0));
        QCOMPARE(rig.model->undoRemove(), 1);
        QCOMPARE(rig.names(), QStringList({"b", "c"}));

        // Only the last undoable removal comes back; the one before loses its file.
        const QString cFile = rig.model->entry(1)->getFilePath();
        QVERIFY(rig.model->removeEntry(1, Removal::Undoable));
        QVERIFY(rig.model->removeEntry(0, Removal::Undoable));
        QVERIFY(!QFileInfo::exists(cFile));
        QCOMPARE(rig.model->undoRemove(), 0);
        QCOMPARE(rig.names(), QStringList({"b"}));

        // A final removal keeps nothing.
        QVERIFY(rig.model->removeEntry(0));
        QVERIFY(!rig.model->canUndoRemove());
        QVERIFY(rig.albumFiles().isEmpty());

        // Gone from disk meanwhile: not back, and the reason is told.
        rig.add(QStringLiteral("d"));
        rig.model->finishFiles();
        const QString dFile = rig.model->entry(0)->getFilePath();
        QVERIFY(rig.model->removeEntry(0, Removal::Undoable));
        QVERIFY(QFile::remove(dFile));
        QSignalSpy status(rig.model.get(), &KvAlbumModel::statusMessage);
        QCOMPARE(rig.model->undoRemove(), -1);
        QCOMPARE(rig.model->count(), 0);
        QCOMPARE(status.value(0).value(0).toString(),
                 QStringLiteral("d cannot come back: its file is gone from the album"));

        // The file waiting for Undo ends with the album.
        rig.add(QStringLiteral("e"));
        rig.model->finishFiles();
        QVERIFY(rig.model->removeEntry(0, Removal::Undoable));
        QCOMPARE(rig.albumFiles(), QStringList({"e.jpg"}));
        rig.model.reset();
        QVERIFY(rig.albumFiles().isEmpty());
    }

    // Every preference comes from its table row: default, range, key; the
    // stored values are held to the range and saved all together.
    void preferencesFromTheTable()
    {
        ModelRig fresh;
        for (const KvAlbumIntPreference& pref : kvAlbumIntPreferences())
            QCOMPARE(fresh.model->preferences().value(pref.id), pref.defaultValue);
        QCOMPARE(fresh.model->preferences().iconSizeY(), 91);

        ModelRig rig({{QStringLiteral("IconSizeX"), 5000},
                      {QStringLiteral("IconSizeY"), 30},
                      {QStringLiteral("MaxImages"), -3},
                      {QStringLiteral("MaxDimX"), 500}});
        const KvAlbumPreferences& prefs = rig.model->preferences();
        QCOMPARE(QSize(prefs.iconSizeX(), prefs.iconSizeY()), QSize(400, 30));
        QCOMPARE(prefs.maxImages(), 0);
        QCOMPARE(QSize(prefs.maxDimX(), prefs.maxDimY()), QSize(500, 500));

        rig.model->setIntPreference(KvAlbumIntPref::RenderCount, 4);
        rig.model->setIntPreference(KvAlbumIntPref::RenderSize, 50);
        QCOMPARE(rig.add(QStringLiteral("wide"), 40, 20), 0);
        QCOMPARE(rig.add(QStringLiteral("too wide"), 51, 20), -1);
        rig.model->setIntPreference(KvAlbumIntPref::IconSize, 24);
        QCOMPARE(rig.model->entry(0)->getThumbnail().size(), QSize(24, 12));
        const QHash<QString, int> saved{{QStringLiteral("IconSizeX"), 24},
                                        {QStringLiteral("IconSizeY"), 24},
                                        {QStringLiteral("MaxImages"), 4},
                                        {QStringLiteral("MaxDimX"), 50},
                                        {QStringLiteral("CaptureRenders"), 1}};
        QCOMPARE(rig.host->settings, saved);
    }
};

QTEST_MAIN(AlbumModelTest)
#include "tst_albummodel.moc"
