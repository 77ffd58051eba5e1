// The host core's services: settings store, image manager, temporary
// folder, busy cursor, identifiers, file names, managers.
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmenu.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvfileio.h"
#include "kvcore/kvguid.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvpane.h"
#include "kvcore/kvpaneaction.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvpanesettings.h"
#include "kvcore/kvrendermgr.h"
#include "kvcore/kvstyle.h"
#include "kvcore/kvtclassfactory.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/kvtestfixture.h"
#include "tests/common/smalltmpfs.h"

#include <QDialog>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A pane with nothing but a title. It sets no object name, yet findPane("KvSamplePane") has to
// return it, so the lookup goes by class name.
class KvSamplePane : public KvPane
{
    Q_OBJECT

public:
    KvSamplePane() : KvPane(QStringLiteral("Sample Pane")) { }
};

// Keeps one number between sessions and offers the What's This action.
class KvSettingsPane : public KvPane
{
    Q_OBJECT

public:
    KvSettingsPane() : KvPane(QStringLiteral("Settings Pane"))
    {
        // The object name differs from the class name. The tests still ask the pane manager for
        // "KvSettingsPane", so a lookup by object name alone would not find this pane.
        setObjectName(QStringLiteral("SettingsPane"));
    }
    void restoreSettings(const KvPaneSettings& settings) override
    {
        // The default of -1 differs from both the field's initial 0 and the stored 5, so a test
        // can tell "restored, nothing stored" from "never restored".
        number = settings.value("Number", -1).toInt();
    }
    void saveSettings(KvPaneSettings& settings) override { settings.setValue("Number", number); }
    void buildOptionsMenu(KvActionMenu* menu) override
    {
        // Index -1 appends. The action is named, not passed as a pointer, because the menu looks
        // it up among the registered actions.
        menu->insertAction("KvWhatsThisAction", -1);
    }
    int number = 0;
};

// Tied to its pane by class name alone, so it can be created and registered while no such pane
// exists.
class KvSettingsPaneAction : public KvPaneAction
{
    Q_OBJECT

public:
    KvSettingsPaneAction() : KvPaneAction(QStringLiteral("KvSettingsPane")) { }
};

// All instances share one class name, so each gets its own object name, and that is what
// insertAction() must match to tell them apart.
class KvSampleAction : public KvAction
{
    Q_OBJECT

public:
    explicit KvSampleAction(const QString& name) : KvAction(name, QStringLiteral("Sample"))
    {
        setObjectName(name);
    }
};

// Opaque random pixels compress badly. This makes the files large enough to hit size limits and
// makes differences in quality or compression level show up in the file size.
QImage noiseImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // The fixed seed gives the same pixels on every run, so two saves with equal options can be
    // compared byte for byte or by size.
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        // Format_ARGB32 keeps each pixel as one 32-bit QRgb, which is what makes this cast of the
        // scan line valid.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = rng.generate() | 0xFF000000u;
    }
    return image;
}

// The four pixels cover opaque, half-transparent and fully transparent. The last has alpha 0 but a
// blue value of 255, so a trip through a premultiplied format would turn it into 0 and fail the
// exact comparison.
QImage fourPixels()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, 0xFF102030);
    image.setPixel(1, 0, 0x80FF0000);
    image.setPixel(0, 1, 0xFF00FF00);
    image.setPixel(1, 1, 0x000000FF);
    return image;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden entries are listed too, so a leftover temporary file whose name begins with a dot is
    // not missed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Gives type and permission bits together. A path that cannot be examined yields 0, which fails
// both S_ISDIR and the permission comparisons.
mode_t modeOf(const QString& path)
{
    // lstat reports on a symbolic link itself. With stat, a link to a private folder would pass
    // for the folder.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data fills a table, and the slot of
// the same name then runs once per row. Several tests build their own application object, and two
// of them require kvApp to be null at the start, so no test may leave an application object, a
// cursor or a process limit behind.
class TestKvCore : public QObject
{
    Q_OBJECT

private slots:
    void settingsRoundTrip();
    void settingsDefaults();
    void settingsWithoutApp();
    void settingsOfEveryKindWrite();
    void settingsOnAFullDiskKeepTheOldFile();

    void imageSaveAndLoad_data();
    void imageSaveAndLoad();
    void imageJpgDefaultQuality();
    void imageSaveOptionsAreKeptAndUsed();
    void imageFailures();
    void imageFailedWriteKeepsOldFile();
    void imageOnAFullDisk();
    void imageLoadRefusals();
    void imagePrivateFile();
    void imageFileSize();
    void rememberedFolders();

    void tempFolderIsPrivate();
    void tempFolderFallsBack();
    void tempFolderRefusesUnsafe_data();
    void tempFolderRefusesUnsafe();

    void busyCursorNests();
    void guidParsing_data();
    void guidParsing();
    void fileNames_data();
    void fileNames();

    void appLifecycle();
    void dialogParent();
    void modifierOverride();
    void renderAnnouncements();
    void imageDialogAndOverwrite();
    void actionMenuInsertsByClassName();
    void factoriesCreateByType();
    void panesKeepSettingsAndLayout();
    void paneActionBeforeItsPane();
};

// ---- settings -------------------------------------------------------------

void TestKvCore::settingsOfEveryKindWrite()
{
    KvTestApp app;
    KvAppSettings settings("Kinds");
    // Plain numbers stand beside values that INI text cannot hold as bare words: a string with a
    // comma, which could read as a list, lists of one and of no elements, raw bytes, a size and a
    // null string. Each must be accepted by setValue().
    const QList<QVariant> values{7,
                                 -3,
                                 true,
                                 0.1,
                                 QStringLiteral("a, b"),
                                 QStringList{"one"},
                                 QStringList{"one", "two"},
                                 QStringList{},
                                 QByteArray("\x01\x02"),
                                 QSize(3, 4),
                                 QString()};
    // The keys follow the list order, key0 to key10, so key6 is the two-element list at index 6.
    for (int i = 0; i < values.size(); ++i)
        QVERIFY2(settings.setValue(QStringLiteral("key%1").arg(i), values[i]),
                 qPrintable(values[i].typeName()));
    // Removing one key must leave the others readable, which the next check shows for key6.
    QVERIFY(settings.remove("key0"));
    QCOMPARE(settings.getValue("key6").toStringList(), QStringList({"one", "two"}));
}

void TestKvCore::settingsOnAFullDiskKeepTheOldFile()
{
    // A small file system of its own lets the test run out of space without filling the machine's
    // disk. Where it cannot be mounted the test is skipped, not failed.
    KvSmallTmpfs disk(256 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString file = disk.filePath("settings.ini");
    KvApp app(file, disk.path());
    // This first write must succeed, because it creates the old file that the failed write is
    // later measured against.
    QVERIFY(KvAppSettings("KvRenderAlbum").setIntValue("MaxImages", 7));
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray old = ini.readAll();
    ini.close();
    QVERIFY(disk.fillToLeave(0));

    // The new file needs more than one block; none is free.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write the settings file"));
    QVERIFY(!KvAppSettings("KvImageMgr").setStringValue("OpenPath", QString(5000, 'x')));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), old);
    // Besides the bytes on disk, the values handed out must survive: the group written earlier
    // still reads 7 after the other group's write failed.
    QCOMPARE(KvAppSettings("KvRenderAlbum").getIntValue("MaxImages"), 7);
}

void TestKvCore::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("redirected.ini");
    {
        // The inner block ends the first session before the file is examined and before the second
        // application object is created.
        KvApp app(file, dir.path());
        KvAppSettings("KvRenderAlbum").setIntValue("MaxImages", 7);
        KvAppSettings("Other").setIntValue("MaxImages", -3);
        bool ok = false;
        // The default of 20 differs from the stored 7, and ok starts false, so both results can
        // only come from the stored value.
        QCOMPARE(KvAppSettings("KvRenderAlbum").getIntValue("MaxImages", 20, &ok), 7);
        QVERIFY(ok);
    }
    // The values went to the redirected file, by group...
    QSettings written(file, QSettings::IniFormat);
    QCOMPARE(written.value("KvRenderAlbum/MaxImages").toInt(), 7);
    // Both groups use the key MaxImages. Reading 7 and -3 shows that the group name keeps them
    // apart.
    QCOMPARE(written.value("Other/MaxImages").toInt(), -3);
    // ...and the next session reads them back.
    KvApp next(file, dir.path());
    QCOMPARE(KvAppSettings("KvRenderAlbum").getIntValue("MaxImages", 20), 7);
    QCOMPARE(KvAppSettings("Other").getIntValue("MaxImages", 20), -3);
}

void TestKvCore::settingsDefaults()
{
    KvTestApp app;
    // ok starts true here, so the check below proves that the call cleared it.
    bool ok = true;
    QCOMPARE(KvAppSettings("KvRenderAlbum").getIntValue("IconSizeX", 91, &ok), 91);
    QVERIFY(!ok);
    // A value that is not an integer reads as absent.
    KvAppSettings("KvRenderAlbum").setStringValue("IconSizeX", "big");
    ok = true;
    QCOMPARE(KvAppSettings("KvRenderAlbum").getIntValue("IconSizeX", 91, &ok), 91);
    QVERIFY(!ok);
}

void TestKvCore::settingsWithoutApp()
{
    QVERIFY(!kvApp);
    KvAppSettings settings("KvRenderAlbum");
    settings.setIntValue("MaxImages", 3); // not written anywhere, no crash
    bool ok = true;
    // The 3 set above is not kept even in memory: without an application object the default of 20
    // comes back and ok turns false.
    QCOMPARE(settings.getIntValue("MaxImages", 20, &ok), 20);
    QVERIFY(!ok);
}

// ---- image manager --------------------------------------------------------

void TestKvCore::imageSaveAndLoad_data()
{
    QTest::addColumn<QString>("name");
    // Only rows marked exact have their pixels compared; the others check just the result code,
    // the size and the folder contents.
    QTest::addColumn<bool>("exact");
    QTest::newRow("png") << "image.png" << true;
    QTest::newRow("bmp") << "image.bmp" << false; // no alpha in BMP
    QTest::newRow("jpg") << "Render 1.jpg" << false;
    // The format is picked from the extension, so this row requires that choice to ignore case.
    QTest::newRow("upper-case extension") << "IMAGE.PNG" << true;
}

void TestKvCore::imageSaveAndLoad()
{
    QFETCH(QString, name);
    QFETCH(bool, exact);
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QString path = app.filePath(name);
    const QImage original = fourPixels();
    // Zero means success for both saveImage() and loadImage(); a quality of -1 asks for the
    // default.
    QCOMPARE(images->saveImage(path, original, -1), 0);

    QImage read;
    QCOMPARE(images->loadImage(path, read, -1), 0);
    QCOMPARE(read.size(), original.size());
    if (exact) {
        // A reader may return another pixel format than the one saved, so both sides are brought
        // to ARGB32 before they are compared.
        const QImage argb = read.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                QCOMPARE(argb.pixel(x, y), original.pixel(x, y));
    }
    // filter() matches substrings, so a leftover whose name contains the target's name would raise
    // the count to 2.
    QCOMPARE(folderEntries(app.path()).filter(name).size(), 1); // no temporary left beside it
}

void TestKvCore::imageJpgDefaultQuality()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QImage image = noiseImage(64, 64);
    QCOMPARE(images->saveImage(app.filePath("default.jpg"), image, -1), 0);
    QCOMPARE(images->saveImage(app.filePath("q95.jpg"), image, 95), 0);
    QCOMPARE(images->saveImage(app.filePath("q50.jpg"), image, 50), 0);
    QFile a(app.filePath("default.jpg")), b(app.filePath("q95.jpg"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // With no options stored, -1 has to mean quality 95: the two files are equal to the last byte.
    // The smaller file at 50 shows that the argument has an effect at all.
    QCOMPARE(a.readAll(), b.readAll());
    QVERIFY(QFileInfo(app.filePath("q50.jpg")).size() < QFileInfo(app.filePath("q95.jpg")).size());
}

// The host's saves encode as the kept options say; the pixels never change.
void TestKvCore::imageSaveOptionsAreKeptAndUsed()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QImage image = noiseImage(64, 64);
    // A new QFileInfo for each call avoids a cached size from before the file was written.
    const auto size = [&](const char* name) { return QFileInfo(app.filePath(name)).size(); };
    // These two files are saved before any option is set and serve as the baseline for the sizes
    // compared below.
    QCOMPARE(images->saveImage(app.filePath("level4.png"), image, -1), 0);
    QCOMPARE(images->saveImage(app.filePath("deflate.tif"), image, -1), 0);

    KvImageWriteOptions options;
    options.quality = 40;
    options.pngCompression = 0;
    options.tiffCompression = KvImageWriteOptions::Tiff::None;
    QVERIFY(images->setWriteOptions(options));
    // A newly built manager reads the options, so they must have been stored outside the object
    // that set them.
    const KvImageWriteOptions kept = KvImageMgr().writeOptions();
    QCOMPARE(kept.quality, 40);
    QCOMPARE(kept.pngCompression, 0);
    QCOMPARE(int(kept.tiffCompression), int(KvImageWriteOptions::Tiff::None));

    QCOMPARE(images->saveImage(app.filePath("kept.jpg"), image, -1), 0);
    // An explicit quality wins over the kept one. The save with -1 must match the size of this one
    // at 40 and stay below the one at 95.
    QCOMPARE(images->saveImage(app.filePath("q40.jpg"), image, 40), 0);
    QCOMPARE(images->saveImage(app.filePath("q95.jpg"), image, 95), 0);
    QCOMPARE(images->saveImage(app.filePath("stored.png"), image, -1), 0);
    QCOMPARE(images->saveImage(app.filePath("none.tif"), image, -1), 0);
    QCOMPARE(size("kept.jpg"), size("q40.jpg"));
    QVERIFY(size("kept.jpg") < size("q95.jpg"));
    // Compression level 0 stores the data without shrinking it, so with its headers the file must
    // exceed the raw 64 x 64 x 4 = 16384 bytes.
    QVERIFY(size("stored.png") > 64 * 64 * 4);
    QVERIFY(size("stored.png") > size("level4.png"));
    QVERIFY(size("none.tif") > size("deflate.tif"));
    // PNG and TIFF are lossless here, so the options may change the file size but not one pixel.
    for (const char* name : {"level4.png", "stored.png", "deflate.tif", "none.tif"}) {
        QImage read;
        QCOMPARE(images->loadImage(app.filePath(name), read), 0);
        QCOMPARE(read.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestKvCore::imageFailures()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    // The extension names a known format while the content does not fit it, so the failure comes
    // from decoding and not from the choice of format.
    QFile garbage(app.filePath("garbage.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a picture");
    garbage.close();

    // The image starts with real pixels, because an empty one could not show whether a failed load
    // overwrote it.
    QImage image = fourPixels();
    const QImage before = image;
    // Each of these calls swallows one matching warning and fails the test if none arrives, so it
    // also checks that the warning is given. It must come before the call that warns.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
    QVERIFY(images->loadImage(app.filePath("missing.png"), image, -1) != 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
    QVERIFY(images->loadImage(garbage.fileName(), image, -1) != 0);
    QCOMPARE(image, before); // left as it was

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
    // The parent folders do not exist, and saveImage() must fail instead of creating them.
    QVERIFY(images->saveImage(app.filePath("no/such/folder/a.png"), image, -1) != 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no image format"));
    QVERIFY(images->saveImage(app.filePath("a.unknownformat"), image, -1) != 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no image format"));
    QVERIFY(images->saveImage(app.filePath("noextension"), image, -1) != 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no image to write"));
    QVERIFY(images->saveImage(app.filePath("null.png"), QImage(), -1) != 0);
    // The refusal of a null image must not leave an empty file under the requested name.
    QVERIFY(!QFile::exists(app.filePath("null.png")));
}

void TestKvCore::imageFailedWriteKeepsOldFile()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QString path = app.filePath("keep.png");
    QCOMPARE(images->saveImage(path, fourPixels(), -1), 0);
    // The size of the good file is taken now, because the same path is the target of the write
    // that is made to fail.
    const qint64 goodSize = QFileInfo(path).size();

    // A file size limit makes the write of a large image fail part-way.
    struct rlimit old;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 2 x 2
    // picture fits in 4096 bytes; noise of 256 x 256 pixels, about 196608 bytes of colour, does
    // not.
    small.rlim_cur = 4096;
    // Going over the limit sends SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error, so it has to be ignored before the limit is set.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
    // The result is kept and checked only after limit and handler are back. A failing check
    // returns from the test at once and would leave later tests running under the 4096-byte limit.
    const int result = images->saveImage(path, noiseImage(256, 256), -1);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(result != 0);
    QCOMPARE(QFileInfo(path).size(), goodSize);
    QImage read;
    QCOMPARE(images->loadImage(path, read, -1), 0);
    // A size of 2 x 2 shows that the old picture is still there and decodes, not merely that a
    // file of equal length exists.
    QCOMPARE(read.size(), QSize(2, 2));
    QCOMPARE(folderEntries(app.path()).filter("keep"),
             QStringList({"keep.png"})); // no temporary left
}

void TestKvCore::imageOnAFullDisk()
{
    KvSmallTmpfs disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QString path = disk.filePath("render-0003.png");
    // The first save fits and creates the file that has to survive the failed replacement.
    QCOMPARE(images->saveImage(path, fourPixels(), -1), 0);
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = oldFile.readAll();
    oldFile.close();
    // Less room than the noise image's PNG needs.
    QVERIFY(disk.fillToLeave(16 * 1024));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No space left on device"));
    QVERIFY(images->saveImage(path, noiseImage(128, 128), -1) != 0);
    // lastError() carries the path and the system's own reason, so a full disk can be told from
    // other write failures.
    QCOMPARE(images->lastError(),
             QStringLiteral("cannot write '%1': No space left on device").arg(path));
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), oldBytes);
    // The exact listing holds the filler and the old picture only; a temporary file left by the
    // failed save would show up here.
    QCOMPARE(folderEntries(disk.path()), QStringList({"filler-0", "render-0003.png"}));
}

void TestKvCore::imageLoadRefusals()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    const QString fifo = app.filePath("pipe.png");
    // Opening a pipe for reading normally blocks until a writer comes. The load has to notice the
    // file type and refuse, or this test would hang.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString huge = app.filePath("huge.png");
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header claims 60000 x 60000 pixels, about 14.4 GB at four bytes each, so the refusal has
    // to come from the claimed size before memory is taken for the pixels.
    file.write(claimed::png(60000, 60000));
    file.close();

    QImage image;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a regular file"));
    QVERIFY(images->loadImage(fifo, image, -1) != 0);
    QVERIFY(!KvImageMgr::imageFileSize(fifo).isValid());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than the limit"));
    QVERIFY(images->loadImage(huge, image, -1) != 0);
    // Asking for the size is not subject to the limit, since nothing is decoded: the claimed size
    // is reported as it stands.
    QCOMPARE(KvImageMgr::imageFileSize(huge), QSize(60000, 60000));
    // A lower limit refuses what the default takes.
    images->setMaxImageSize(QSize(1, 1));
    const QString small = app.filePath("small.png");
    // The limit applies to loading only, so saving a 2 x 2 picture still succeeds with the limit
    // at 1 x 1.
    QCOMPARE(images->saveImage(small, fourPixels(), -1), 0);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than the limit of 1 x 1"));
    QVERIFY(images->loadImage(small, image, -1) != 0);
    QVERIFY(images->lastError().contains("the image is 2 x 2 pixels"));
}

void TestKvCore::imagePrivateFile()
{
    KvTestApp app;
    // Under this mask an ordinary new file would get 0666 & ~022 = 0644, so 0600 can only come
    // from the mode passed to saveImage(). The old mask is restored before any check can leave the
    // test.
    const mode_t old = ::umask(022);
    const QString path = app.filePath("private.jpg");
    const int result = app.app()->getImageMgr()->saveImage(path, fourPixels(), -1, 0600);
    ::umask(old);
    QCOMPARE(result, 0);
    // The mask 07777 includes the set-id and sticky bits, so none of those may be set either.
    QCOMPARE(modeOf(path) & 07777, mode_t(0600));
}

void TestKvCore::imageFileSize()
{
    KvTestApp app;
    const QString path = app.filePath("size.png");
    // The unequal sides would expose width and height being swapped.
    QCOMPARE(app.app()->getImageMgr()->saveImage(path, noiseImage(37, 11), -1), 0);
    QCOMPARE(KvImageMgr::imageFileSize(path), QSize(37, 11));
    QVERIFY(!KvImageMgr::imageFileSize(app.filePath("missing.png")).isValid());
}

void TestKvCore::rememberedFolders()
{
    KvTestApp app;
    KvImageMgr* images = app.app()->getImageMgr();
    // Two different folders show that the open and save paths are stored apart. Neither has to
    // exist to be remembered.
    images->setImageOpenPath("/data/in");
    images->setImageSavePath("/data/out");
    QCOMPARE(images->getImageOpenPath(), QStringLiteral("/data/in"));
    QCOMPARE(images->getImageSavePath(), QStringLiteral("/data/out"));
    // Kept in the settings file, so the next session starts there.
    QCOMPARE(app.settings()->value("KvImageMgr/SavePath").toString(), QStringLiteral("/data/out"));
}

// ---- temporary folder -----------------------------------------------------

void TestKvCore::tempFolderIsPrivate()
{
    KvTestApp app;
    const QString path = app.app()->getTempPath();
    // The folder name carries the effective user id, so users who share a base folder get separate
    // ones.
    QCOMPARE(path, app.filePath("tmp/kvhost-%1").arg(::geteuid()));
    const mode_t mode = modeOf(path);
    QVERIFY(S_ISDIR(mode));
    QCOMPARE(int(mode & 0777), 0700);
    // A second call must return the folder it already made, not reject it or choose another.
    QCOMPARE(app.app()->getTempPath(), path);

    // Removed behind our back: made again.
    QVERIFY(QDir(path).removeRecursively());
    QCOMPARE(app.app()->getTempPath(), path);
    QVERIFY(QFileInfo(path).isDir());
}

void TestKvCore::tempFolderFallsBack()
{
    // A base that cannot hold folders: the system's temporary folder serves.
    QTemporaryDir dir;
    // A plain file as the base makes creating a folder fail for every user. Withdrawn write
    // permission would not stop root.
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    KvApp app(dir.filePath("settings.ini"), blocker.fileName());
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("no private temporary folder could be made"));
    const QString fallback = app.getTempPath();
    QVERIFY(fallback.startsWith(QDir::tempPath() + "/kvhost-"));
    QCOMPARE(int(modeOf(fallback) & 0777), 0700);
    // This folder lies outside the test's own temporary directory, so it has to be removed by
    // hand. rmdir succeeds only if it is empty.
    QVERIFY(QDir().rmdir(fallback));
}

void TestKvCore::tempFolderRefusesUnsafe_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("group access") << "group";
    QTest::newRow("other access") << "other";
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("plain file") << "file";
    // Giving a folder away needs root, so this row is skipped for other users.
    QTest::newRow("another user's") << "owner";
}

void TestKvCore::tempFolderRefusesUnsafe()
{
    QFETCH(QString, kind);
    QTemporaryDir base;
    // The name the application would pick first. Each row puts something unacceptable there before
    // the application asks for its folder.
    const QString usual = base.filePath(QStringLiteral("kvhost-%1").arg(::geteuid()));
    const QByteArray usualName = QFile::encodeName(usual);
    if (kind == "group" || kind == "other" || kind == "owner") {
        // The mode given at creation passes through the umask, so chmod sets the exact bits: 0750
        // opens the folder to the group only, 0707 to others only. For the ownership row it stays
        // 0700, leaving the owner as the sole reason to refuse.
        QVERIFY(QDir().mkdir(usual));
        ::chmod(usualName.constData(), kind == "group" ? 0750 : kind == "other" ? 0707 : 0700);
        if (kind == "owner") {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QCOMPARE(::chown(usualName.constData(), 65534, 65534), 0);
        }
    } else if (kind == "link") {
        // The target is itself a private folder with mode 0700, so a check that followed the link
        // would accept it. Only the link is wrong.
        QVERIFY(QDir().mkdir(base.filePath("elsewhere")));
        ::chmod(QFile::encodeName(base.filePath("elsewhere")).constData(), 0700);
        QVERIFY(QFile::link(base.filePath("elsewhere"), usual));
    } else {
        QFile file(usual);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The settings file gets a subfolder of its own, apart from the folders named kvhost- that the
    // test looks for.
    QDir().mkpath(base.filePath("settings"));
    KvApp app(base.filePath("settings/settings.ini"), base.path());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a private folder"));
    const QString path = app.getTempPath();
    QVERIFY(!path.isEmpty());
    QVERIFY(path != usual);
    // The replacement is made beside the refused entry, in the same base folder; the system's
    // temporary folder is not needed in this case.
    QVERIFY(path.startsWith(base.path() + "/kvhost-"));
    const mode_t mode = modeOf(path);
    QVERIFY(S_ISDIR(mode));
    QCOMPARE(int(mode & 0777), 0700);
    // exists() follows links, so the second test accepts the link itself whatever has become of
    // its target.
    QVERIFY(QFileInfo::exists(usual)
            || QFileInfo(usual).isSymLink()); // the refused one is left alone
    QCOMPARE(app.getTempPath(), path); // and the fresh one is kept
}

// ---- busy cursor, identifiers, file names ---------------------------------

void TestKvCore::busyCursorNests()
{
    // The depth is static and needs no application object, so this also requires the tests before
    // it to have paired their calls.
    QCOMPARE(KvApp::busyCursorDepth(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    KvApp::setBusyCursor();
    KvApp::setBusyCursor();
    QCOMPARE(KvApp::busyCursorDepth(), 2);
    // Two calls nest, yet one wait cursor shape is seen; each clear takes back one level, from 2
    // to 1 to 0.
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    KvApp::clearBusyCursor();
    QCOMPARE(KvApp::busyCursorDepth(), 1);
    QVERIFY(QGuiApplication::overrideCursor()); // the outer pair still holds it
    KvApp::clearBusyCursor();
    QCOMPARE(KvApp::busyCursorDepth(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    // An unpaired clear is ignored, and does not pop someone else's cursor.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    QTest::ignoreMessage(QtWarningMsg, "KvApp::clearBusyCursor() without setBusyCursor()");
    KvApp::clearBusyCursor();
    QCOMPARE(KvApp::busyCursorDepth(), 0);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // The test pushed this cross cursor itself, so it pops it again; the override stack belongs to
    // the whole process.
    QGuiApplication::restoreOverrideCursor();
}

void TestKvCore::guidParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("canonical");
    // The canonical form is upper case without braces, 36 characters long. The accepted rows for
    // this id must all print as this text.
    const QString album = "0953D132-B45A-492C-AFA1-2FC384A85CCB";
    QTest::newRow("mixed case") << "0953D132-B45A-492c-AFA1-2FC384A85CCB" << true << album;
    QTest::newRow("lower case") << album.toLower() << true << album;
    QTest::newRow("braces") << "{" + album + "}" << true << album;
    // The all-zero id is valid text. A null result therefore does not mean failure, and callers
    // have to look at ok.
    QTest::newRow("null id") << "00000000-0000-0000-0000-000000000000" << true
                             << "00000000-0000-0000-0000-000000000000";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("one digit short") << album.left(35) << false << "";
    QTest::newRow("one digit long") << album + "0" << false << "";
    QTest::newRow("not hex") << "0953D132-B45A-492C-AFA1-2FC384A85CCG" << false << "";
    // Moving a dash one place keeps the length at 36, so counting characters is not enough; the
    // dash positions have to be checked.
    QTest::newRow("dash misplaced") << "0953D13-2B45A-492C-AFA1-2FC384A85CCB" << false << "";
    QTest::newRow("opening brace only") << "{" + album << false << "";
    // The leading space replaces the dropped last digit, so the length is again 36. Surrounding
    // blanks are refused, not trimmed.
    QTest::newRow("spaces") << " " + album.left(35) << false << "";
}

void TestKvCore::guidParsing()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, canonical);
    // ok starts as the opposite of the expected answer, so a call that leaves it alone fails the
    // next comparison in either case.
    bool ok = !valid;
    const KvGuid guid = KvGuid::fromString(text, &ok);
    QCOMPARE(ok, valid);
    if (valid) {
        QCOMPARE(guid.toString(), canonical);
        QCOMPARE(KvGuid::fromString(canonical), guid);
    } else {
        QVERIFY(guid.isNull());
    }
    // Two different ids must compare unequal; without this, a comparison that always said "equal"
    // would pass the rows above.
    QVERIFY(KvGuid::fromString("8CF10511-B4E7-4878-B512-18C61AA25987")
            != KvGuid::fromString("0953D132-B45A-492c-AFA1-2FC384A85CCB"));
}

void TestKvCore::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("asJpg");
    QTest::newRow("album file") << "/tmp/kv/RenderAlbumTmp/Render 1"
                                << "/tmp/kv/RenderAlbumTmp"
                                << "Render 1"
                                << "/tmp/kv/RenderAlbumTmp/Render 1.jpg";
    QTest::newRow("with extension") << "/a/b/photo.png"
                                    << "/a/b"
                                    << "photo"
                                    << "/a/b/photo.jpg";
    // Only the part after the last dot is the extension, so c.tar.gz becomes c.tar.jpg.
    QTest::newRow("two dots") << "/a/b/c.tar.gz"
                              << "/a/b"
                              << "c.tar"
                              << "/a/b/c.tar.jpg";
    // The dot belongs to the folder, so the file has no extension and .jpg is appended. A search
    // for the last dot in the whole path would cut it down to /a.jpg.
    QTest::newRow("dot in folder only") << "/a.b/c"
                                        << "/a.b"
                                        << "c"
                                        << "/a.b/c.jpg";
    QTest::newRow("no folder") << "name.bmp"
                               << ""
                               << "name"
                               << "name.jpg";
    // The root keeps its slash as the folder, while other folders are given without a trailing
    // one.
    QTest::newRow("at root") << "/x.png"
                             << "/"
                             << "x"
                             << "/x.jpg";
    // A dot at the start of a name does not begin an extension, so the name stays whole and .jpg
    // is added after it.
    QTest::newRow("hidden file") << "/h/.profile"
                                 << "/h"
                                 << ".profile"
                                 << "/h/.profile.jpg";
}

void TestKvCore::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, base);
    QFETCH(QString, asJpg);
    QCOMPARE(KvFileIO::getFilePath(path), folder);
    QCOMPARE(KvFileIO::getBaseFileName(path), base);
    // The new extension may be given with or without its dot; both calls must give one dot, not
    // two or none.
    QCOMPARE(KvFileIO::changeFileExtension(path, "jpg"), asJpg);
    QCOMPARE(KvFileIO::changeFileExtension(path, ".jpg"), asJpg);
}

// ---- application object and managers --------------------------------------

void TestKvCore::appLifecycle()
{
    QVERIFY(!kvApp);
    // The second round shows that the first application object cleaned up its global state, so
    // another can be built in the same process.
    for (int round = 0; round < 2; ++round) {
        KvTestApp app;
        QCOMPARE(kvApp, app.app());
        QVERIFY(app.app()->getInterface() && app.app()->getRenderMgr() && app.app()->getImageMgr());
        QVERIFY(app.app()->getScriptEngine());
        QCOMPARE(QApplication::style(), static_cast<QStyle*>(app.app()->getStyle()));
        // The test registers nothing, so this action has to be there from the setup of the
        // application and window.
        QVERIFY(app.mainWindow()->getActionMgr()->findAction("KvWhatsThisAction"));
    }
    QVERIFY(!kvApp);
}

void TestKvCore::dialogParent()
{
    KvTestApp app;
    QCOMPARE(app.app()->getDialogParent(), static_cast<QWidget*>(app.mainWindow()));
    QDialog modal(app.mainWindow());
    modal.setModal(true);
    modal.show();
    // A visible modal dialog takes over as parent, so that a further dialog opens above it and not
    // behind it.
    QCOMPARE(app.app()->getDialogParent(), static_cast<QWidget*>(&modal));
    modal.hide();
    QCOMPARE(app.app()->getDialogParent(), static_cast<QWidget*>(app.mainWindow()));
}

void TestKvCore::modifierOverride()
{
    {
        // The override lasts as long as the fixture, hence the inner block: the check after it
        // needs the fixture gone.
        KvTestApp app;
        app.setModifiers(Qt::ControlModifier);
        QCOMPARE(KvApp::modifierKeyState(), Qt::KeyboardModifiers(Qt::ControlModifier));
    }
    QCOMPARE(KvApp::modifierKeyState(),
             QGuiApplication::queryKeyboardModifiers()); // reset with the fixture
}

void TestKvCore::renderAnnouncements()
{
    KvTestApp app;
    KvRenderMgr* renders = app.app()->getRenderMgr();
    QVERIFY(renders->getLastSavedRenderPath().isEmpty());
    QSignalSpy finished(renders, &KvRenderMgr::renderFinished);
    QString seenPath;
    // The path is read while the signal is being delivered. Reading it after announceRender()
    // returns could not show whether it was set before or after the signal.
    connect(renders, &KvRenderMgr::renderFinished, this,
            [&] { seenPath = renders->getLastSavedRenderPath(); });

    renders->announceRender("/r/one.png");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(seenPath, QStringLiteral("/r/one.png")); // set before listeners hear of it
    renders->announceFailedRender();
    QCOMPARE(finished.at(1).at(0).toBool(), false);
    // A failed render sends the signal with false but leaves the last saved path at the earlier
    // successful one.
    QCOMPARE(renders->getLastSavedRenderPath(), QStringLiteral("/r/one.png"));
}

void TestKvCore::imageDialogAndOverwrite()
{
    KvTestApp app;
    KvMainWindow* window = app.mainWindow();
    QString start;
    // The handler stands in for the file dialog: it records the starting path, fills in the chosen
    // file and returns true for an accepted dialog.
    window->setImageDialogHandler([&](bool open, QString& file, const QString& from) {
        start = from;
        file = open ? "/in/a.png" : "/out/b.png";
        return true;
    });
    QString file = "unchanged";
    QVERIFY(window->doImageDialog(true, file, window, "/in/start.png"));
    QCOMPARE(file, QStringLiteral("/in/a.png"));
    QCOMPARE(start, QStringLiteral("/in/start.png"));
    QVERIFY(window->doImageDialog(false, file, window, "/out"));
    QCOMPARE(file, QStringLiteral("/out/b.png"));

    // A saved name the image manager could not pick a format by is saved as
    // PNG; an opened name is left as it is.
    const struct
    {
        bool open;
        // "v1.2 final" does contain a dot, but what follows names no image format, so .png is
        // appended and nothing is cut off. "c.JPG" names a known format in upper case and is kept
        // as typed.
        const char* typed;
        const char* result;
    } names[] = {
        {false, "/out/Render 1", "/out/Render 1.png"},
        {false, "/out/v1.2 final", "/out/v1.2 final.png"},
        {false, "/out/c.JPG", "/out/c.JPG"},
        {true, "/in/Render 1", "/in/Render 1"},
    };
    for (const auto& name : names) {
        app.answerImageDialog(QString::fromUtf8(name.typed));
        QVERIFY(window->doImageDialog(name.open, file, window, "/out"));
        QCOMPARE(file, QString::fromUtf8(name.result));
    }

    app.answerImageDialog(QString()); // cancelled
    file = "kept";
    // An empty answer counts as cancelled: the call returns false and the caller's file name is
    // not touched.
    QVERIFY(!window->doImageDialog(false, file, window, "/out"));
    QCOMPARE(file, QStringLiteral("kept"));

    // A file that does not exist may be written without a question; no overwrite answer has been
    // set up at this point.
    QVERIFY(window->checkExistingFile(app.filePath("absent.png")));
    QFile existing(app.filePath("there.png"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    app.answerOverwrite(false);
    // For an existing file the result is the answer itself: false for a refusal, true for consent.
    QVERIFY(!window->checkExistingFile(existing.fileName()));
    app.answerOverwrite(true);
    QVERIFY(window->checkExistingFile(existing.fileName()));

    QVERIFY(KvMainWindow::imageFileFilter(true).contains("*.png"));
    QVERIFY(KvMainWindow::imageFileFilter(false).contains("*.jpg"));
}

void TestKvCore::actionMenuInsertsByClassName()
{
    KvTestApp app;
    KvActionMgr* actions = app.mainWindow()->getActionMgr();
    actions->addAction(new KvSampleAction("First"));
    actions->addAction(new KvSampleAction("Second"));
    actions->addAction(new KvSampleAction("Third"));

    KvActionMenu menu;
    QVERIFY(menu.insertAction("First", -1));
    QVERIFY(menu.insertAction("Second", -1));
    // Index 0 inserts at the front and -1 at the end, so the menu goes from First, Second to
    // Third, First, Second.
    QVERIFY(menu.insertAction("Third", 0));
    QVERIFY(menu.insertAction("KvWhatsThisAction", 99)); // past the end appends
    // An unknown name is reported by the return value and adds no entry, as the list of names
    // below confirms.
    QVERIFY(!menu.insertAction("NoSuchAction", -1));
    QStringList names;
    for (QAction* a : menu.actions())
        names << a->objectName();
    QCOMPARE(names, QStringList({"Third", "First", "Second", "KvWhatsThisAction"}));
}

void TestKvCore::factoriesCreateByType()
{
    KvTestApp app;
    KvTClassFactory<KvSamplePane> paneFactory(&KvSamplePane::staticMetaObject, KvGuid());
    QCOMPARE(paneFactory.className(), QStringLiteral("KvSamplePane"));

    KvPaneMgr* panes = app.mainWindow()->getPaneMgr();
    // The factory makes a pane, so the action manager must turn it down with a null pointer
    // instead of treating the new object as an action.
    QCOMPARE(app.mainWindow()->getActionMgr()->createAction(&paneFactory),
             nullptr); // not an action
    KvPane* pane = panes->createPane(&paneFactory);
    QVERIFY(pane);
    QCOMPARE(panes->findPane("KvSamplePane"), pane);
    // Once created, the pane sits inside a parent widget that shows the pane's title as its window
    // title.
    QCOMPARE(pane->parentWidget()->windowTitle(), QStringLiteral("Sample Pane"));
    QVERIFY(panes->dockOf(pane));
    QVERIFY(!panes->findPane("KvRendAlbumPane"));
}

void TestKvCore::panesKeepSettingsAndLayout()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("session.ini");
    {
        KvApp app(file, dir.path());
        auto* pane = new KvSettingsPane;
        app.getInterface()->getPaneMgr()->addPane(pane);
        // addPane() has already called restoreSettings() at this point: the field went from its
        // initial 0 to the default of -1.
        QCOMPARE(pane->number, -1); // nothing stored yet
        pane->number = 5;
        app.getInterface()->show();
        // Hiding the pane is the layout change that the second session has to bring back.
        app.getInterface()->getPaneMgr()->showPane("KvSettingsPane", false);

        // The menu is created without a parent, so the unique_ptr owns it. Declared after the
        // application object, it is destroyed before the session ends.
        std::unique_ptr<KvActionMenu> menu(
            app.getInterface()->getPaneMgr()->createOptionsMenu(pane, nullptr));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("KvWhatsThisAction"));
    } // the session ends: settings and layout are saved
    KvApp app(file, dir.path());
    auto* pane = new KvSettingsPane;
    KvPaneMgr* panes = app.getInterface()->getPaneMgr();
    panes->addPane(pane);
    QCOMPARE(pane->number, 5);
    // Adding a pane restores its settings but not its layout, so it is visible at first.
    // restoreLayout() comes after addPane() and then hides it.
    QVERIFY(panes->isPaneVisible("KvSettingsPane"));
    app.getInterface()->restoreLayout();
    QVERIFY(!panes->isPaneVisible("KvSettingsPane")); // hidden as the user left it
}

void TestKvCore::paneActionBeforeItsPane()
{
    KvTestApp app;
    // It has no object name: the style's icon for its class name serves.
    QPixmap mark(16, 16);
    mark.fill(Qt::magenta);
    app.app()->getStyle()->setActionIcon("KvSettingsPaneAction", QIcon(mark));
    auto* action = new KvSettingsPaneAction;
    app.mainWindow()->getActionMgr()->addAction(action);
    // The pixel at (8, 8) is taken from the middle of the 16 x 16 icon, away from its edges.
    QCOMPARE(action->icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::magenta).rgb());
    QVERIFY(action->isCheckable());
    // Unchecked means that the pane is not shown, which also holds while no pane exists yet.
    QVERIFY(!action->isChecked());
    QVERIFY(app.mainWindow()->getActionMgr()->findMenu(tr("&Window"))->actions().contains(action));

    app.mainWindow()->getPaneMgr()->addPane(new KvSettingsPane);
    // Adding the pane completes the waiting action: it takes over the pane's title as its text and
    // becomes checked because the pane is visible.
    QCOMPARE(action->text(), QStringLiteral("Settings Pane"));
    QVERIFY(action->isChecked());
    // Triggering the checked action hides the pane, so the link works from action to pane as well.
    action->trigger();
    QVERIFY(!app.mainWindow()->getPaneMgr()->isPaneVisible("KvSettingsPane"));
}

// The macro supplies main() with the application object that the widgets, cursors and styles need.
// The include after it brings in the meta-object code for the Q_OBJECT classes declared in this
// source file.
QTEST_MAIN(TestKvCore)
#include "tst_kvcore.moc"
