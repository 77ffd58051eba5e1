// The safe writer on a disk that fills up, its refusals and permissions; the
// safe image reader's refusals, size limit and clear errors.
#include "fileio/filenamecodec.h"
#include "fileio/imagefilewrite.h"
#include "fileio/safefilewriter.h"
#include "fileio/safeimagereader.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/noiseimage.h"
#include "tests/common/smalltmpfs.h"

#include <QtTest>

#include <algorithm>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the safe writer and the safe image reader on real files, then checks exact error texts,
// file bytes, folder listings and mode bits. Qt Test calls init() before each test row, so each
// starts in an empty temporary folder; the two full-disk tests work on a small mounted file system
// instead. Data slots name a kind of target or the bytes of a fixture, and the matching test
// builds it, makes the call and looks at what is left. The helpers look at the disk without going
// through the classes under test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// qFatal() ends the whole program. A QVERIFY in this helper would only return from the helper, and
// the test would go on with a broken fixture.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// Lists hidden and system entries too, so a temporary file left behind shows up even if its name
// starts with a dot. Sorting lets callers compare with a fixed list.
QStringList entries(const QString& folder)
{
    QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    list.sort();
    return list;
}

// Rounds up to whole blocks: with 4096-byte blocks, 10000 bytes give (10000 + 4095) / 4096 = 3,
// and 0 bytes give 0.
qint64 blocksFor(qint64 bytes)
{
    return (bytes + KvSmallTmpfs::blockSize() - 1) / KvSmallTmpfs::blockSize();
}

// How many of the file's pages the system holds in its cache.
int cachedPages(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    // An empty file is refused along with the real failures, because mmap() does not take a length
    // of zero.
    if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size == 0)
        qFatal("cannot look at %s", qPrintable(path));
    // Mapping the file reads none of its contents, so the count below is not changed by taking it.
    // The mapping stays valid after the descriptor is closed.
    void* map = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED)
        qFatal("cannot map %s", qPrintable(path));
    const long page = ::sysconf(_SC_PAGESIZE);
    // mincore() fills one byte per page, the last partial page included, so the size is rounded
    // up: 5000 bytes on 4096-byte pages need two entries. A shorter vector would be written past
    // its end.
    std::vector<unsigned char> resident(size_t((info.st_size + page - 1) / page));
    const int ok = ::mincore(map, size_t(info.st_size), resident.data());
    ::munmap(map, size_t(info.st_size));
    if (ok != 0)
        qFatal("cannot look at the pages of %s", qPrintable(path));
    // Only the lowest bit of each entry tells whether the page is resident; the other bits have no
    // defined meaning.
    return int(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// Uses lstat(), so a symbolic link reports its own mode and not its target's. A path that does not
// exist gives 0, which lets a test check that nothing was created there.
mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

// Qt Test runs the private slots as tests: initTestCase() once at the start, init() before each
// row, and a slot ending in _data to supply the rows of the test it is named after.
class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void fullDiskImageWriteFails();
    void replacesAndKeepsPermissions();
    void lettingGoOfCachedPagesKeepsTheFile();
    void privatePermissionsWhateverTheUmask();
    void writesThroughASymbolicLink();
    void refusesTargetsThatAreNotFiles_data();
    void refusesTargetsThatAreNotFiles();

    void readRefusals_data();
    void readRefusals();
    void readWithoutPermission();
    void refusesClaimedSizesBeforeDecoding_data();
    void refusesClaimedSizesBeforeDecoding();
    void sizeLimitIsInclusive();
    void extensionThatLiesStillReads();
    void fileNamesThatAreNotUtf8();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Replaced by init(), which deletes the previous folder with all it holds. path() needs it to
    // be set.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFileIo::initTestCase()
{
    // Done before any test turns a path into bytes; fileNamesThatAreNotUtf8() expects bytes that
    // are not UTF-8 to survive decoding and encoding unchanged.
    kvUseByteExactFileNames();
}

void TestFileIo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test that would have used the folder.
    QVERIFY(m_dir->isValid());
}

void TestFileIo::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    // With 4096-byte blocks this size needs 3 blocks and finds 2 free; the next one needs 74 and
    // finds 73.
    QTest::newRow("the disk fills in the last buffered block") << 10000;
    QTest::newRow("the disk fills after earlier blocks went out") << 300000;
}

void TestFileIo::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    KvSmallTmpfs disk(1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QString target = disk.filePath(QStringLiteral("out.bin"));
    const QByteArray old(5000, 'o');
    // The old file goes in before the disk is filled, so that its own blocks do not come out of
    // the room left for the new one.
    writeRaw(target, old);
    // One block short of what the new file needs.
    QVERIFY(disk.fillToLeave((blocksFor(size) - 1) * KvSmallTmpfs::blockSize()));

    QString error;
    QVERIFY(!KvSafeFileWriter::writeFile(target, QByteArray(size, 'n'), &error));
    QCOMPARE(error, QStringLiteral("cannot write '%1': No space left on device").arg(target));
    QCOMPARE(readAll(target), old);
    // The filler and the target are all that may remain; an unfinished temporary file would appear
    // as a third name.
    QCOMPARE(entries(disk.path()), QStringList({"filler-0", "out.bin"}));
}

void TestFileIo::fullDiskImageWriteFails()
{
    KvSmallTmpfs disk(2 * 1024 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.skipReason()));
    const QImage image = noiseImage(300, 300);
    // The encoded length, not the pixel count, decides how many blocks are left free.
    const qint64 size = claimed::encoded(image, "png").size();
    const QString target = disk.filePath(QStringLiteral("render.png"));
    const QImage old(4, 4, QImage::Format_RGB32);
    QVERIFY(kvWriteImageFile(target, old, "png"));
    // The expected bytes are read back from the disk, so the comparison does not depend on what
    // the 4 x 4 image holds or how it is encoded.
    const QByteArray oldBytes = readAll(target);
    QVERIFY(disk.fillToLeave((blocksFor(size) - 1) * KvSmallTmpfs::blockSize()));

    QString error;
    QVERIFY(!kvWriteImageFile(target, image, "png", -1, &error));
    QVERIFY2(error.endsWith(QLatin1String("No space left on device")), qPrintable(error));
    QCOMPARE(readAll(target), oldBytes);
    QCOMPARE(entries(disk.path()), QStringList({"filler-0", "render.png"}));

    // With the room back the same write goes through whole.
    QVERIFY(QFile::remove(disk.filePath(QStringLiteral("filler-0"))));
    // Same path and image as the failed call, so this also shows that the failure left nothing
    // behind that stops a later write.
    QVERIFY2(kvWriteImageFile(target, image, "png", -1, &error), qPrintable(error));
    // Images of different formats never compare equal, so the decoded one is first brought to
    // RGB32.
    QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), image);
}

void TestFileIo::replacesAndKeepsPermissions()
{
    const QString target = path(QStringLiteral("kept.txt"));
    writeRaw(target, "old");
    // Under the common umask 022 a newly created file would get 0644, so finding 0640 afterwards
    // shows that the old file's mode was carried over.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QVERIFY(KvSafeFileWriter::writeFile(target, "new contents"));
    QCOMPARE(readAll(target), QByteArray("new contents"));
    // The mask drops the file type bits: a regular file with these permissions has the full mode
    // 0100640.
    QCOMPARE(modeOf(target) & 07777, mode_t(0640));
    QCOMPARE(entries(m_dir->path()), QStringList{"kept.txt"});
}

void TestFileIo::lettingGoOfCachedPagesKeepsTheFile()
{
    // The first term repeats every 256 bytes, and adding i >> 9 shifts the pattern by one for each
    // 512-byte run. Contents therefore repeat only after 128 KiB, and a block written at a nearby
    // wrong offset would be noticed.
    QByteArray data(1 << 20, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 131 + (i >> 9));
    int kept = 0;
    // The run that keeps its pages has to come first: it shows whether this file system caches
    // written pages at all. Only then does a count of 0 in the second run mean anything.
    for (const bool keep : {true, false}) {
        const QString target = path(keep ? QStringLiteral("kept.bin") : QStringLiteral("gone.bin"));
        KvSafeFileWriter writer(target);
        writer.setKeepCached(keep);
        QVERIFY(writer.open());
        QCOMPARE(writer.write(data), qint64(data.size()));
        QVERIFY2(writer.commit(), qPrintable(writer.errorString()));
        // Counted before readAll() below, which would itself bring the pages back into the cache.
        const int cached = cachedPages(target);
        if (keep)
            kept = cached;
        else if (kept > 0)
            QCOMPARE(cached, 0);
        QCOMPARE(readAll(target), data);
    }
    // The contents were still compared in both runs; only the claim about cached pages stays
    // untested, and the skip reports that.
    if (kept == 0)
        QSKIP("this file system does not cache what it writes");
}

void TestFileIo::privatePermissionsWhateverTheUmask()
{
    // With umask 0 no permission bits are masked out, so a file created with 0666 would stay
    // readable by all. The 0600 found below has to come from the mode passed in.
    const mode_t old = ::umask(0);
    const QString target = path(QStringLiteral("private.jpg"));
    // The result is kept and checked later because a failing QVERIFY returns at once, and the
    // umask belongs to the whole process: later tests would run with 0.
    const bool written = KvSafeFileWriter::writeFile(target, "data", nullptr, 0600);
    ::umask(old);
    QVERIFY(written);
    QCOMPARE(modeOf(target) & 07777, mode_t(0600));
}

void TestFileIo::writesThroughASymbolicLink()
{
    const QString real = path(QStringLiteral("real.txt"));
    const QString link = path(QStringLiteral("link.txt"));
    writeRaw(real, "old");
    QVERIFY(QFile::link(real, link));
    QVERIFY(KvSafeFileWriter::writeFile(link, "new"));
    // modeOf() does not follow links, so this fails if the writer put a regular file in the link's
    // place instead of writing to the file it points to.
    QVERIFY(S_ISLNK(modeOf(link)));
    QCOMPARE(readAll(real), QByteArray("new"));
}

void TestFileIo::refusesTargetsThatAreNotFiles_data()
{
    // `kind` selects how the test builds the target, and `reason` is the end of the expected
    // message.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << "fifo"
                          << "not a regular file";
    QTest::newRow("directory") << "directory"
                               << "is a directory";
    QTest::newRow("device") << "device"
                            << "not a regular file";
    QTest::newRow("missing folder") << "missing"
                                    << "no such file";
}

void TestFileIo::refusesTargetsThatAreNotFiles()
{
    // A kind without a branch of its own falls to the last else, the missing folder, so a new row
    // needs a new branch. Opening the fifo for writing would normally wait for a reader, so it has
    // to be refused without such an open.
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString target = path(kind);
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(target));
    else if (kind == QLatin1String("device"))
        target = QStringLiteral("/dev/null");
    else
        target = path(QStringLiteral("no/such/folder.png"));
    // For the missing folder this is 0, so the comparison at the end then checks that the path
    // still does not exist.
    const mode_t before = modeOf(target);

    QString error;
    QVERIFY(!KvSafeFileWriter::writeFile(target, "data", &error));
    QCOMPARE(error, QStringLiteral("cannot write '%1': %2").arg(target, reason));
    // Compared without a mask, file type included: a fifo or directory replaced by a regular file
    // would fail here even with equal permissions.
    QCOMPARE(modeOf(target), before);
}

void TestFileIo::readRefusals_data()
{
    // The Unreadable rows are refused for the path itself, the Damaged ones for what the regular
    // file holds.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << "directory" << int(KvSafeImageReader::Unreadable)
                               << "is a directory";
    QTest::newRow("fifo") << "fifo" << int(KvSafeImageReader::Unreadable) << "not a regular file";
    QTest::newRow("device") << "device" << int(KvSafeImageReader::Unreadable)
                            << "not a regular file";
    QTest::newRow("missing") << "missing" << int(KvSafeImageReader::Unreadable) << "no such file";
    QTest::newRow("text") << "text" << int(KvSafeImageReader::Damaged)
                          << "not an image file of a format that can be read";
    // The test keeps the first 300 bytes of a PNG. Its signature and header chunk take 33, so the
    // format is still recognised and the message differs from that for text.
    QTest::newRow("cut short") << "cut" << int(KvSafeImageReader::Damaged) << "the file ends early";
    QTest::newRow("empty") << "empty" << int(KvSafeImageReader::Damaged)
                           << "not an image file of a format that can be read";
}

void TestFileIo::readRefusals()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    // All files get the .png suffix, the text and empty ones too, so the name alone must not make
    // them count as images. The device row swaps in /dev/zero, which never reaches an end.
    QString file = path(kind + QStringLiteral(".png"));
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(file));
    else if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    else if (kind == QLatin1String("device"))
        file = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("text"))
        writeRaw(file, "just some words, not an image\n");
    else if (kind == QLatin1String("cut"))
        writeRaw(file, claimed::encoded(noiseImage(40, 40), "png").left(300));
    else if (kind == QLatin1String("empty"))
        writeRaw(file, QByteArray());

    KvSafeImageReader reader(file);
    QImage image(1, 1, QImage::Format_RGB32);
    // A known pixel put in beforehand shows at the end that a failed read leaves the caller's
    // image untouched. pixel() reports RGB32 as opaque, hence the FF on top.
    image.fill(0xFF123456);
    QVERIFY(!reader.read(image));
    QCOMPARE(int(reader.status()), status);
    QCOMPARE(reader.errorString(), QStringLiteral("cannot read '%1': %2").arg(file, reason));
    QCOMPARE(image.pixel(0, 0), 0xFF123456u);
}

void TestFileIo::readWithoutPermission()
{
    const QString file = path(QStringLiteral("closed.png"));
    QVERIFY(kvWriteImageFile(file, noiseImage(2, 2), "png"));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0) == 0);
    // Mode 0 does not stop root, so this direct check only works for other users.
    if (::geteuid() != 0) {
        KvSafeImageReader reader(file);
        QImage image;
        QVERIFY(!reader.read(image));
        QCOMPARE(reader.errorString(),
                 QStringLiteral("cannot read '%1': permission denied").arg(file));
        return;
    }
    // Root reads everything: the read runs in a child that is nobody.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    // The child cannot report through Qt Test, so it sends its error text to the parent through
    // this pipe.
    int pipeFds[2];
    QVERIFY(::pipe(pipeFds) == 0);
    const pid_t child = ::fork();
    // The child leaves through _exit() on both paths: a normal return would run the remaining
    // tests a second time and delete the temporary folder under the parent.
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group is changed first, because after setuid() the process would no longer have the
        // right to do it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        KvSafeImageReader reader(file);
        QImage image;
        // A read that succeeds sends nothing, and the empty text then fails the parent's
        // comparison.
        const QByteArray error = reader.read(image) ? QByteArray() : reader.errorString().toUtf8();
        ssize_t ignored = ::write(pipeFds[1], error.constData(), size_t(error.size()));
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    // read() reports the end only once every write end is closed, so the parent has to close its
    // own copy before this loop.
    QByteArray error;
    char chunk[512];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        error.append(chunk, int(n));
    ::close(pipeFds[0]);
    // Waiting comes after the pipe is drained, so a child blocked on a full pipe cannot hold up
    // both processes.
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(QString::fromUtf8(error),
             QStringLiteral("cannot read '%1': permission denied").arg(file));
}

void TestFileIo::refusesClaimedSizesBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("claimed");
    QTest::newRow("jpeg 60000 x 60000")
        << claimed::jpeg(60000, 60000) << "jpg" << QSize(60000, 60000);
    QTest::newRow("1-bit png 45000 x 45000")
        << claimed::png(45000, 45000, QImage::Format_Mono) << "png" << QSize(45000, 45000);
    QTest::newRow("bmp 13 x 16.7 M") << claimed::bmp(13, 16777215) << "bmp" << QSize(13, 16777215);
    // Only 32770 pixels in all, but one side is a single pixel over 16384: the limit holds for
    // each side, not for the area.
    QTest::newRow("png one side over") << claimed::png(16385, 2) << "png" << QSize(16385, 2);
    // Their readers cannot tell the size; the header is read directly.
    QTest::newRow("tga 65535 x 65535")
        << claimed::tga(65535, 65535) << "tga" << QSize(65535, 65535);
    QTest::newRow("pcx 65535 x 40000")
        << claimed::pcx(65535, 40000) << "pcx" << QSize(65535, 40000);
    QTest::newRow("sgi 60000 x 60000")
        << claimed::sgi(60000, 60000) << "sgi" << QSize(60000, 60000);
    // The resolution line gives the height first, so -Y 50000 +X 40000 becomes QSize(40000,
    // 50000). Only four bytes of pixel data follow.
    QTest::newRow("hdr 40000 x 50000")
        << QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 50000 +X 40000\n\x80\x40\x20\x81")
        << "hdr" << QSize(40000, 50000);
}

void TestFileIo::refusesClaimedSizesBeforeDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QSize, claimed);
    if (bytes.isEmpty())
        QSKIP("no writer for the format here");
    const QString file = path(QStringLiteral("huge.") + suffix);
    writeRaw(file, bytes);
    KvSafeImageReader reader(file);
    // Asked before any read(), so the claimed size has to be available without a decoded image.
    QCOMPARE(reader.headerSize(), claimed);
    QImage image;
    QVERIFY(!reader.read(image));
    QCOMPARE(reader.status(), KvSafeImageReader::TooLarge);
    QCOMPARE(reader.errorString(),
             QStringLiteral("cannot read '%1': the image is %2 x %3 pixels, more than the limit "
                            "of 16384 x 16384")
                 .arg(file)
                 .arg(claimed.width())
                 .arg(claimed.height()));
    QVERIFY(image.isNull());
}

void TestFileIo::sizeLimitIsInclusive()
{
    const QString file = path(QStringLiteral("small.png"));
    QVERIFY(kvWriteImageFile(file, noiseImage(20, 10), "png"));
    KvSafeImageReader reader(file);
    reader.setMaxSize(QSize(20, 10));
    QImage image;
    QVERIFY(reader.read(image));
    QCOMPARE(image.size(), QSize(20, 10));
    // One row less than the image has. The same reader is used again, so the new limit must apply
    // to the next read() even after a successful one.
    reader.setMaxSize(QSize(20, 9));
    QVERIFY(!reader.read(image));
    QCOMPARE(reader.status(), KvSafeImageReader::TooLarge);
}

void TestFileIo::extensionThatLiesStillReads()
{
    const QString file = path(QStringLiteral("really-a-png.jpg"));
    // PNG bytes under a .jpg name: the read can only succeed if the contents decide the format.
    writeRaw(file, claimed::encoded(noiseImage(3, 2), "png"));
    KvSafeImageReader reader(file);
    QImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(3, 2));
}

void TestFileIo::fileNamesThatAreNotUtf8()
{
    if (QByteArray(::nl_langinfo(CODESET)) != "UTF-8")
        QSKIP("the locale is not UTF-8");
    // A lone E9 is an unfinished UTF-8 sequence and FF never occurs in UTF-8, so an ordinary
    // conversion to QString would lose both bytes.
    const QByteArray raw = QFile::encodeName(m_dir->path()) + "/caf\xE9-\xFF.png";
    const QString file = QFile::decodeName(raw);
    QCOMPARE(QFile::encodeName(file), raw);

    QVERIFY(kvWriteImageFile(file, noiseImage(3, 2), "png"));
    struct stat info;
    // Looks the file up by its raw bytes, without Qt's conversion, so a writer that altered the
    // name would be caught even if the reader altered it in the same way.
    QVERIFY(::stat(raw.constData(), &info) == 0);
    KvSafeImageReader reader(file);
    QImage image;
    QVERIFY2(reader.read(image), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(3, 2));
}

// Starts a QCoreApplication only, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
