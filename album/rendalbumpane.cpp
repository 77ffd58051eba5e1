// Album pane: the album model (entries, capture, limits, settings) and its
// widgets (header, capture switch, thumbnail view and its commands).
#include "album/rendalbumpane.h"

#include "album/albumrefusals.h"
#include "album/albumstore.h"
#include "album/intsliderdlg.h"
#include "album/rendalbumimageitem.h"
#include "albumlink/albumiconview.h"
#include "albumlink/kveditoropener.h"
#include "fileio/fileerrortext.h"
#include "kvcore/kvactionmenu.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvfileio.h"
#include "kvcore/kvflowlayout.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the render album: finished renders, images and image files become entries with their own
// copy on disk and a thumbnail in memory. They all pass through addEntry(), which checks the size,
// writes the copy, appends the entry, trims the album, saves the index and redraws. imageList is
// the model, and the list widget is rebuilt from it in the same order, so a row number is also an
// entry index. Indexes shift when entries go, so menus and dialogs hold guarded pointers and look
// the index up again before they act.
const char* const kSettingsGroup = "KvRenderAlbum";
// Appended to the host's temporary path; the closing slash lets a file name follow directly.
const char* const kTempFolder = "/RenderAlbumTmp/";
// Clashing names get a numeric suffix on the file name; this bounds the search.
const int kMaxFileSuffix = 10000;
// Bar width a preference slider keeps beyond its bare minimum.
const int kDragBarRoom = 100;
// How long a refusal stays in the host's status bar.
const int kStatusMilliseconds = 15000;

// The ranges the preference dialogs offer; stored values are held to them,
// so a settings file cannot ask for thumbnails of any size.
struct PrefRange
{
    int min;
    int max;
    // For icon sizes, a stored 1000 becomes 400 and a stored 5 becomes 24.
    int bound(int value) const { return std::clamp(value, min, max); }
};
const PrefRange kIconSizeRange{24, 400};
// 0 is a valid maximum: trimAlbum() then removes even the entry just added.
const PrefRange kMaxImagesRange{0, 30};
// With a limit of 0, an image of 1 by 1 pixel is already too large.
const PrefRange kMaxDimRange{0, 10000};

const int kMinPaneWidth = 220;

// A check box's text does not wrap: with a large font the pane keeps the
// room to show it whole.
void keepWholeWidth(QWidget* pane, const QWidget* widest)
{
    // A hint of 260 gives 260, while a hint of 180 stays at 220.
    pane->setMinimumWidth(qMax(kMinPaneWidth, widest->sizeHint().width()));
}

KvImageMgr* imageMgr()
{
    return kvApp ? kvApp->getImageMgr() : nullptr;
}

// The file-name part of an entry name: no separators, no control characters
// and no leading dot, so that every name stays a plain file in the album folder.
QString safeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const bool bad = c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20
            || c.unicode() == 0x7f;
        safe += bad ? QLatin1Char('_') : c;
    }
    // Only the dots at the start are replaced: "..x" becomes "__x", while "a..b" keeps its dots.
    for (int i = 0; i < safe.size() && safe[i] == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    // An empty name would leave a path that names the folder itself.
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

// Entry files show renders of this user only: owner only, whatever the umask.
const int kEntryFileMode = 0600;
// A folder also needs the execute bit, or its owner could not enter it.
const mode_t kAlbumFolderMode = 0700;

// Creates `path` only when nothing of that name exists yet: another entry, or
// another host process sharing the folder, then keeps its own file.
bool createExclusive(const QString& path)
{
    // O_EXCL makes the test and the creation one step, and it also fails on a link that points
    // nowhere.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kEntryFileMode);
    if (fd < 0)
        return false;
    ::fchmod(fd, kEntryFileMode);
    ::close(fd);
    // The empty file stays behind as a reservation of the name; the caller has to fill it or
    // remove it.
    return true;
}

// The thumbnail with a small pin mark in its top right corner.
QPixmap pinnedThumbnail(const QPixmap& thumbnail)
{
    // Nothing can be painted on a null pixmap, as left by an image that did not load.
    if (thumbnail.isNull())
        return thumbnail;
    // Painting detaches this copy from the shared pixel data, so the entry's own thumbnail stays
    // unmarked.
    QPixmap marked = thumbnail;
    QPainter painter(&marked);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sixth of the shorter side, but at least 6: 91 by 61 gives 10 and puts the mark at x = 79;
    // 24 by 24 would give 4 and is raised to 6.
    const int d = std::max(6, std::min(marked.width(), marked.height()) / 6);
    const QRectF head(marked.width() - d - 2, 2, d, d);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawEllipse(head);
    return marked;
}

// The album folder, made owner-only whatever the umask; an existing folder of
// ours is closed to others too. False when it cannot be had.
bool makePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // mkdir() makes one level only, so the parent must exist. A name already taken is no failure
    // yet; the next test decides what it is.
    if (::mkdir(path.constData(), kAlbumFolderMode) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat() looks at a link itself, so a link to a folder is refused here.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // The mask includes the set-id and sticky bits, so a folder of ours with mode 02700 is also
    // set to 0700.
    return info.st_uid != ::geteuid() || (info.st_mode & 07777) == kAlbumFolderMode
        || ::chmod(path.constData(), kAlbumFolderMode) == 0;
}

} // namespace

KvRendAlbumPane::KvRendAlbumPane(QWidget* parent) : KvPane(tr("Render Album"), parent)
{
    setObjectName(QStringLiteral("RenderAlbum"));
    setMinimumSize(kMinPaneWidth, 150);
    createTempFolder();
    // Comes before buildWidgets(), which takes the check box state, its text and the icon size
    // from these values; keepAlbum is also needed before the kept album is opened.
    loadPreferences();
    buildWidgets();
    QString keptProblem;
    if (keepAlbum && !openKeptAlbum(&keptProblem))
        showStatus(
            QStringLiteral("The kept Render Album %1; this album is temporary").arg(keptProblem));
    if (kvApp && kvApp->getRenderMgr())
        connect(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished, this,
                &KvRendAlbumPane::slotRenderFinished);
}

// Returns null when a link to the pane manager is missing, and also when the pane found there is
// of another class.
KvRendAlbumPane* KvRendAlbumPane::findInHost()
{
    if (!kvApp || !kvApp->getInterface() || !kvApp->getInterface()->getPaneMgr())
        return nullptr;
    return qobject_cast<KvRendAlbumPane*>(
        kvApp->getInterface()->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane")));
}

KvRendAlbumPane::~KvRendAlbumPane()
{
    // The order matters: the index is saved while the entries still exist, and each entry is then
    // told to leave its file, because its destructor would delete it. Without a store the files go
    // with their entries.
    if (store) {
        saveIndex();
        for (KvRendAlbumImageItem* item : qAsConst(imageList))
            item->keepFileOnDelete();
    }
    qDeleteAll(imageList);
    imageList.clear();
}

void KvRendAlbumPane::buildWidgets()
{
    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    // The check box moves below the header when the pane is too narrow for both.
    auto* hbox = new KvFlowLayout;
    vbox->addLayout(hbox);

    // A placeholder that the first refresh() replaces with the counts.
    headerLabel = new QLabel(QStringLiteral("heading info"), this);
    headerLabel->setObjectName(QStringLiteral("RenderAlbumRendersLbl"));
    headerLabel->setFixedHeight(20);
    headerLabel->setWhatsThis(tr("<b>Render:</b><br>Displays the number of renders in the album, "
                                 "and the maximum number to maintain."));
    hbox->addWidget(headerLabel);

    captureCheck = new QCheckBox(getCaptureText(), this);
    captureCheck->setObjectName(QStringLiteral("RenderAlbumCaptureRendersCbx"));
    // Set before the signal is connected, so building the pane does not run captureOnOff() and
    // write the preferences.
    captureCheck->setChecked(capture != 0);
    captureCheck->setWhatsThis(tr("<b>Capturing Renders:</b><br>Check this box to allow capturing "
                                  "renders to the Album, or uncheck it to temporarily disable the "
                                  "Album."));
    connect(captureCheck, &QCheckBox::toggled, this, &KvRendAlbumPane::captureOnOff);
    hbox->addWidget(captureCheck);
    keepWholeWidth(this, captureCheck);

    iconView = new KvAlbumIconView(this);
    iconView->setObjectName(QStringLiteral("RenderAlbumIconView"));
    iconView->setIconSize(QSize(iconSizeX, iconSizeY));
    iconView->setWhatsThis(tr("<b>Render Album Thumbnails:</b><br>Displays a list of thumbnail "
                              "icons for the renders currently in the Album.<br><br>Right-click on "
                              "a thumbnail to display additional options."));
    connect(iconView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        iconContextMenuRequest(iconView->itemAt(pos), iconView->viewport()->mapToGlobal(pos));
    });
    connect(iconView, &QListWidget::itemDoubleClicked, this, &KvRendAlbumPane::iconDoubleClicked);
    // Clearing and refilling the list also changes the current row. While rebuildingView is set
    // those changes are ignored, so the remembered entry survives.
    connect(iconView, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!rebuildingView)
            selectedEntry = getImageItem(row);
    });
    // Keys on a thumbnail, and image files dropped from outside.
    iconView->installEventFilter(this);
    iconView->setAcceptDrops(true);
    iconView->viewport()->setAcceptDrops(true);
    // The view receives keys itself, but drops arrive at its viewport, so the filter has to be on
    // both.
    iconView->viewport()->installEventFilter(this);
    vbox->addWidget(iconView);
}

// ---- album model ----------------------------------------------------------

QString KvRendAlbumPane::getTempFilePath(const QString& name) const
{
    // Never a path on an empty base: that would be a folder at the root.
    if (!kvApp || kvApp->getTempPath().isEmpty())
        return QString();
    return KvFileIO::changeFileExtension(kvApp->getTempPath() + QLatin1String(kTempFolder)
                                             + safeFileName(name),
                                         QStringLiteral("jpg"));
}

void KvRendAlbumPane::createTempFolder()
{
    // No file of this name is made; the path serves only to derive the folder from it.
    const QString path = getTempFilePath(QStringLiteral("temp"));
    QString why;
    if (path.isEmpty())
        why = cannotCaptureReason();
    else if (!makePrivateFolder(KvFileIO::getFilePath(path)))
        why = QStringLiteral("its folder %1 cannot be made: %2")
                  .arg(QDir::toNativeSeparators(KvFileIO::getFilePath(path)),
                       kvFileErrorText(errno));
    if (!why.isEmpty())
        showStatus(QStringLiteral("The Render Album cannot capture renders: %1").arg(why));
}

QString KvRendAlbumPane::cannotCaptureReason() const
{
    const QString why = kvApp ? kvApp->getTempPathProblem() : QString();
    return why.isEmpty() ? QStringLiteral("there is no temporary folder") : why;
}

QString KvRendAlbumPane::entryFolder() const
{
    // The file name is arbitrary here as well; only its folder is used.
    return KvFileIO::getFilePath(entryFilePath(QStringLiteral("temp"), QStringLiteral("jpg")));
}

QString KvRendAlbumPane::entryFilePath(const QString& name, const QString& suffix) const
{
    // The store, when there is one, decides the folder; otherwise entries go to the temporary
    // folder. Both ways make the name safe, and an empty path stays empty so that callers can test
    // for it.
    const QString path = store ? store->filePath(safeFileName(name)) : getTempFilePath(name);
    return path.isEmpty() ? path : KvFileIO::changeFileExtension(path, suffix);
}

QString KvRendAlbumPane::reserveTempFile(const QString& name) const
{
    // The setting is read for each new copy, so changing it leaves existing entries in their
    // format.
    return reserveEntryFile(name, losslessCopies ? QStringLiteral("png") : QStringLiteral("jpg"));
}

// Returns the path of an empty file created for this name, which the caller must fill or remove,
// or an empty text when none could be made.
QString KvRendAlbumPane::reserveEntryFile(const QString& name, const QString& suffix) const
{
    const QString base = entryFilePath(name, suffix);
    if (base.isEmpty())
        return QString();
    const QFileInfo info(base);
    // Makes only the levels above the album folder. The folder itself is left to
    // makePrivateFolder(), which creates it with its owner-only mode.
    QDir().mkpath(QFileInfo(info.path()).path());
    if (!makePrivateFolder(info.path()))
        return QString();
    for (int n = 1; n <= kMaxFileSuffix; ++n) {
        // If "Render 3.jpg" is taken, the next tries are "Render 3_2.jpg" and "Render 3_3.jpg".
        const QString path = n == 1 ? base
                                    : info.path() + QLatin1Char('/') + info.completeBaseName()
                + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + info.suffix();
        if (createExclusive(path))
            return path;
        // exists() is false for a link that points nowhere, although such a name is taken; the
        // link test lets the search go on.
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return QString(); // the folder refuses new files: no point trying further names
    }
    return QString();
}

bool KvRendAlbumPane::exceedsMaxDimension(const QString& path) const
{
    const QSize size = KvImageMgr::imageFileSize(path);
    // A size that cannot be read from the file counts as not exceeding the limit.
    return size.isValid() && (size.width() > maxDimX || size.height() > maxDimY);
}

int KvRendAlbumPane::addImage(QImage* image, QString& name)
{
    if (!image || image->isNull())
        return -1;
    if (name.isEmpty()) {
        // The name takes the counter's value before it advances: at 7 the image becomes "EditImage
        // 7" and the counter 8. KvAlbumStore::restore() depends on this order. The caller sees the
        // new name through the reference, and the number is used up even if the image is refused.
        name = QStringLiteral("EditImage %1").arg(renderCount);
        ++renderCount;
    }
    KvAlbumEntryDetails details;
    details.captured = QDateTime::currentDateTime();
    return addEntry(*image, name, details);
}

// Returns the index of the new entry, or -1 when it was refused or trimmed away at once.
// lastRefusal tells these apart: it stays empty when trimming removed the entry.
int KvRendAlbumPane::addEntry(const QImage& image, const QString& name,
                              const KvAlbumEntryDetails& given)
{
    lastRefusal = kvOverLimitReason(image.size(), maxDimX, maxDimY);
    if (!lastRefusal.isEmpty())
        return -1;
    KvImageMgr* mgr = imageMgr();
    if (!mgr)
        return -1;
    const QString path = reserveTempFile(name);
    // An empty path has two causes. Here there is no folder at all; a folder that accepts no new
    // file falls through to the next test.
    if (path.isEmpty() && entryFolder().isEmpty()) {
        lastRefusal = QStringLiteral("the album has no folder for its copies: %1")
                          .arg(cannotCaptureReason());
        return -1;
    }
    if (path.isEmpty() || mgr->saveImage(path, image, -1, kEntryFileMode) != 0) {
        // The reserved file, empty or half written, would otherwise keep the name occupied.
        if (!path.isEmpty())
            QFile::remove(path);
        lastRefusal = QStringLiteral("its copy could not be written in %1")
                          .arg(QDir::toNativeSeparators(entryFolder()));
        if (!path.isEmpty() && !mgr->lastError().isEmpty())
            lastRefusal += QStringLiteral(" (%1)").arg(mgr->lastError());
        return -1;
    }

    // Made only after the copy is written: the constructor stamps the file, and a stamp of the
    // empty reservation would not match the finished image.
    auto* item = new KvRendAlbumImageItem(path, name);
    item->setThumbnail(KvRendAlbumImageItem::thumbnailOf(image, iconSizeX, iconSizeY));
    KvAlbumEntryDetails details = given;
    // Taken from the image itself, whatever size the given details hold.
    details.pixelSize = image.size();
    item->setDetails(details);
    imageList.append(item);
    // trimAlbum() corrects this index. With a maximum of 10, the eleventh entry starts at 10 and
    // ends at 9 once the oldest has gone.
    int index = imageList.size() - 1;
    trimAlbum(index);
    saveIndex();
    emit renderImageListChanged();
    refresh();
    return index;
}

void KvRendAlbumPane::trimAlbum(int& newIndex)
{
    // The oldest entries that are not kept go first. The new entry itself
    // goes only when the album keeps nothing at all; otherwise, with every
    // older entry kept, the album grows past its maximum.
    while (imageList.size() > maxImages) {
        // The scan starts at the oldest entry and stops at the first that may go. With a maximum
        // of 2, a kept A, then B and the new C, B goes and C moves from index 2 to 1.
        int victim = -1;
        for (int i = 0; i < imageList.size() && victim < 0; ++i)
            if (!imageList.at(i)->isKept() && (i != newIndex || maxImages <= 0))
                victim = i;
        // Nothing may go, so the loop must end here or it would run forever.
        if (victim < 0)
            break;
        // Deleting the entry also deletes its file, through the entry's destructor.
        delete imageList.takeAt(victim); // the caller writes the index once
        if (victim == newIndex)
            newIndex = -1;
        else if (victim < newIndex)
            --newIndex;
    }
}

// The details come by value: the caller's fields, such as the render time, are kept, while the
// capture time and the source file are filled in here.
int KvRendAlbumPane::addFile(const QString& path, const QString& name, KvAlbumEntryDetails details)
{
    // A file over the limit is refused from its header, before its pixels
    // are decoded.
    lastRefusal = kvOverLimitReason(KvImageMgr::imageFileSize(path), maxDimX, maxDimY);
    if (!lastRefusal.isEmpty())
        return -1;
    QImage image;
    KvImageMgr* mgr = imageMgr();
    if (!mgr || mgr->loadImage(path, image, -1) != 0) {
        // The loader only reports that it failed, so the reason is found by looking at the file
        // again.
        lastRefusal = kvUnreadableImageReason(path);
        return -1;
    }
    details.captured = QDateTime::currentDateTime();
    details.sourceFile = QFileInfo(path).absoluteFilePath();
    return addEntry(image, name, details);
}

int KvRendAlbumPane::addRenderFile(const QString& path)
{
    // With capturing off this ends without setting a reason, so the user sees no refusal.
    if (!capture || path.isEmpty() || !imageMgr())
        return -1;
    // Uses the counter as it stands; slotRenderFinished() has advanced it just before.
    const QString name = QStringLiteral("Render %1").arg(renderCount);
    KvAlbumEntryDetails details;
    KvRenderMgr* renders = kvApp->getRenderMgr();
    // The manager knows only the time of its last render, so it is taken only if this is the file
    // of that render.
    if (renders && renders->getLastSavedRenderPath() == path)
        details.renderMilliseconds = renders->getLastRenderTime();
    const int index = addFile(path, name, details);
    // A failure without a reason is an entry trimmed at once by a maximum of 0, which is not
    // reported. The branch below clears the tool tip left by an earlier refusal.
    if (index < 0 && !lastRefusal.isEmpty())
        refuse(QStringLiteral("%1 not captured: %2").arg(name, lastRefusal));
    else if (headerLabel)
        headerLabel->setToolTip(QString());
    return index;
}

int KvRendAlbumPane::addImageFile(const QString& path)
{
    // The capture switch is not consulted: it governs renders, not files added by name.
    return addFile(path, KvFileIO::getBaseFileName(path), KvAlbumEntryDetails());
}

// Reports in three places: the status bar message times out, the header's tool tip stays until
// addRenderFile() clears it, and the render manager is told as well. lastRefusal now holds the
// full message instead of the bare reason.
void KvRendAlbumPane::refuse(const QString& message)
{
    lastRefusal = message;
    if (headerLabel)
        headerLabel->setToolTip(message);
    showStatus(message);
    if (kvApp && kvApp->getRenderMgr())
        kvApp->getRenderMgr()->refuseRender(message);
}

void KvRendAlbumPane::showStatus(const QString& message) const
{
    if (kvApp && kvApp->getInterface())
        kvApp->getInterface()->statusBar()->showMessage(message, kStatusMilliseconds);
}

void KvRendAlbumPane::slotRenderFinished(bool succeeded)
{
    if (!succeeded || !kvApp || !kvApp->getRenderMgr())
        return;
    const QString path = kvApp->getRenderMgr()->getLastSavedRenderPath();
    // A render that saved no file does not use up a number.
    if (path.isEmpty())
        return;
    // Advanced before the capture, so a counter of 4 gives "Render 5".
    ++renderCount;
    // The counter moved even when nothing was captured.
    if (addRenderFile(path) < 0)
        saveIndex();
    refresh();
}

// Returns 0 on success, -1 for a bad index or a null image, and otherwise the loader's own failure
// code.
int KvRendAlbumPane::getImageData(QImage* image, int index)
{
    if (index < 0 || index >= imageList.size()) {
        qWarning("Index out of range in KvRendAlbumPane::getImageData()");
        return -1;
    }
    KvRendAlbumImageItem* item = imageList.at(index);
    if (!item || !image)
        return -1;
    return item->loadImage(*image);
}

KvRendAlbumImageItem* KvRendAlbumPane::getImageItem(int index) const
{
    // Callers pass the result of a lookup unchecked, so -1 for "no entry" has to give null.
    if (index < 0 || index >= imageList.size())
        return nullptr;
    return imageList.at(index);
}

// The index must be valid, so callers check it first. The entry's file goes with it; the signal
// and the redraw are left to the caller.
void KvRendAlbumPane::removeEntry(int index)
{
    delete imageList.takeAt(index);
    saveIndex();
}

int KvRendAlbumPane::indexOf(const KvRendAlbumImageItem* entry) const
{
    // The list holds non-const pointers, so the cast is needed for the comparison; the entry is
    // not changed.
    return entry ? imageList.indexOf(const_cast<KvRendAlbumImageItem*>(entry)) : -1;
}

void KvRendAlbumPane::setKept(int index, bool kept)
{
    KvRendAlbumImageItem* item = getImageItem(index);
    // An unchanged state writes no index and rebuilds no view.
    if (!item || item->isKept() == kept)
        return;
    // Nothing is trimmed here. An album that grew past its maximum over kept entries shrinks when
    // the next entry is added.
    item->setKept(kept);
    saveIndex();
    refresh();
}

bool KvRendAlbumPane::renameImage(int index, const QString& newName)
{
    KvRendAlbumImageItem* item = getImageItem(index);
    // Spaces at both ends are dropped, so a name of spaces alone is refused as empty.
    const QString name = newName.trimmed();
    if (!item || name.isEmpty())
        return false;
    // Going on would find the entry's own file in the way and move it to a name ending in "_2".
    if (name == item->getName())
        return true;
    // The file follows the name; when it cannot move, only the name changes.
    const QString path = reserveEntryFile(name, QFileInfo(item->getFilePath()).suffix());
    // The move replaces the empty reserved file. If it fails, the reservation is removed and the
    // entry keeps its old file under the new display name.
    if (!path.isEmpty() && !item->moveFileTo(path))
        QFile::remove(path);
    item->setName(name);
    saveIndex();
    emit renderImageListChanged();
    refresh();
    return true;
}

QString KvRendAlbumPane::getEntryToolTip(int index) const
{
    const KvRendAlbumImageItem* item = getImageItem(index);
    return item ? kvAlbumEntryToolTip(item->getName(), item->getDetails(), item->isKept())
                : QString();
}

// An index out of range removes nothing and sends no signal; the view is still redrawn.
void KvRendAlbumPane::editRemoveImage(int index)
{
    if (index >= 0 && index < imageList.size()) {
        removeEntry(index);
        emit renderImageListChanged();
    }
    refresh();
}

void KvRendAlbumPane::captureOnOff(bool onOff)
{
    capture = onOff ? 1 : 0;
    savePreferences();
}

void KvRendAlbumPane::regenerateThumbnails()
{
    // Each image is read from its file again, as only the thumbnails are in memory; the cost grows
    // with the number and size of the entries.
    for (KvRendAlbumImageItem* item : qAsConst(imageList))
        item->makeThumbnail(iconSizeX, iconSizeY);
}

void KvRendAlbumPane::savePreference(const char* key, int value) const
{
    if (kvApp)
        KvAppSettings(QString::fromLatin1(kSettingsGroup)).setIntValue(QLatin1String(key), value);
}

void KvRendAlbumPane::setLosslessCopies(bool on)
{
    losslessCopies = on ? 1 : 0;
    // Stored on its own, because savePreferences() does not write this key.
    savePreference("LosslessCopies", losslessCopies);
}

void KvRendAlbumPane::loadPreferences()
{
    if (!kvApp)
        return;
    KvAppSettings settings{QString::fromLatin1(kSettingsGroup)};
    iconSizeX = kIconSizeRange.bound(
        settings.getIntValue(QStringLiteral("IconSizeX"), 91, nullptr));
    iconSizeY = kIconSizeRange.bound(
        settings.getIntValue(QStringLiteral("IconSizeY"), 91, nullptr));
    maxImages = kMaxImagesRange.bound(
        settings.getIntValue(QStringLiteral("MaxImages"), 10, nullptr));
    maxDimX = kMaxDimRange.bound(settings.getIntValue(QStringLiteral("MaxDimX"), 2048, nullptr));
    // Both sides share one stored limit, which is why savePreferences() writes only MaxDimX.
    maxDimY = maxDimX;
    // Every nonzero stored value counts as on.
    capture = settings.getIntValue(QStringLiteral("CaptureRenders"), 1, nullptr) != 0 ? 1 : 0;
    losslessCopies = settings.getIntValue(QStringLiteral("LosslessCopies"), 0, nullptr);
    keepAlbum = settings.getIntValue(QStringLiteral("KeepAlbum"), 0, nullptr);
}

void KvRendAlbumPane::savePreferences()
{
    if (!kvApp)
        return;
    KvAppSettings settings{QString::fromLatin1(kSettingsGroup)};
    settings.setIntValue(QStringLiteral("IconSizeX"), iconSizeX);
    settings.setIntValue(QStringLiteral("IconSizeY"), iconSizeY);
    settings.setIntValue(QStringLiteral("MaxImages"), maxImages);
    settings.setIntValue(QStringLiteral("MaxDimX"), maxDimX);
    settings.setIntValue(QStringLiteral("CaptureRenders"), capture);
}

// ---- pane and views --------------------------------------------------------

QString KvRendAlbumPane::getHeaderText()
{
    // Kept entries can push the first number above the second, as in "12 of 10".
    return QStringLiteral(" Renders : %1 of %2").arg(imageList.size()).arg(maxImages);
}

QString KvRendAlbumPane::getCaptureText() const
{
    return QStringLiteral("Capture Renders (%1 x %2)").arg(maxDimX).arg(maxDimY);
}

QListWidget* KvRendAlbumPane::getIconView() const
{
    return iconView;
}

void KvRendAlbumPane::refresh()
{
    if (headerLabel)
        headerLabel->setText(getHeaderText());
    refreshIconView();
}

void KvRendAlbumPane::refreshIconView()
{
    if (!iconView)
        return;
    // The selection follows its entry through the rebuild.
    const QPointer<KvRendAlbumImageItem> current = selectedEntry;
    // Stays set until the row is restored, so that the row handler from buildWidgets() does not
    // overwrite selectedEntry in between.
    rebuildingView = true;
    iconView->clear();
    iconView->setIconSize(QSize(iconSizeX, iconSizeY));
    for (int i = 0; i < imageList.size(); ++i) {
        const KvRendAlbumImageItem* entry = imageList.at(i);
        const QPixmap thumbnail = entry->isKept() ? pinnedThumbnail(entry->getThumbnail())
                                                  : entry->getThumbnail();
        // Naming the view as parent appends the item, so row i shows entry i. currentIndex() and
        // the context menu depend on this.
        auto* item = new QListWidgetItem(QIcon(thumbnail), entry->getName(), iconView);
        item->setToolTip(getEntryToolTip(i));
    }
    // An entry deleted in the meantime has turned the guarded pointer null, which gives -1 and
    // leaves no row selected.
    const int row = indexOf(current);
    if (row >= 0)
        iconView->setCurrentRow(row);
    rebuildingView = false;
    selectedEntry = current;
}

void KvRendAlbumPane::resizeEvent(QResizeEvent* event)
{
    KvPane::resizeEvent(event);
    refresh();
}

void KvRendAlbumPane::buildOptionsMenu(KvActionMenu* menu)
{
    if (!menu)
        return;
    menu->insertAction(QStringLiteral("KvRendAlbumPrefsIconSizeAction"), -1);
    menu->insertAction(QStringLiteral("KvRendAlbumPrefsRendCntAction"), -1);
    menu->insertAction(QStringLiteral("KvRendAlbumPrefsRendSizeAction"), -1);
}

int KvRendAlbumPane::currentIndex() const
{
    if (!iconView || !iconView->currentItem())
        return -1;
    // The row serves directly as an index into imageList.
    return iconView->row(iconView->currentItem());
}

int KvRendAlbumPane::commandIndex() const
{
    // While a thumbnail's menu is open, commands act on the entry it was opened for, not on the
    // selection. If that entry has been trimmed the result is -1 and they do nothing.
    return contextMenuOpen ? indexOf(contextEntry) : currentIndex();
}

// A click beside the thumbnails gives a menu with the preferences alone. The caller deletes the
// menu.
QMenu* KvRendAlbumPane::buildIconContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(this);
    KvRendAlbumImageItem* entry = item && iconView ? getImageItem(iconView->row(item)) : nullptr;
    if (entry) {
        // The commands act on this entry, wherever later captures move it.
        contextEntry = entry;
        contextMenuOpen = true;
        // The flag falls only when the menu is destroyed, which is after exec() has returned and
        // the chosen command has run.
        connect(menu, &QObject::destroyed, this, [this] { contextMenuOpen = false; });
        menu->addAction(QStringLiteral("Save As..."), this, &KvRendAlbumPane::fileSaveAs);
        menu->addSeparator();
        menu->addAction(QStringLiteral("Copy to Clipboard"), this,
                        &KvRendAlbumPane::editCopyToClipboard);
        menu->addAction(QStringLiteral("Remove Image"), this, &KvRendAlbumPane::editRemove);
        menu->addSeparator();
        // The action holds its own guarded pointer, so it does nothing if the entry goes while the
        // menu is open.
        const QPointer<KvRendAlbumImageItem> target = entry;
        menu->addAction(entry->isKept() ? QStringLiteral("Don't Keep") : QStringLiteral("Keep"),
                        this, [this, target] {
                            if (target)
                                setKept(indexOf(target), !target->isKept());
                        });
        menu->addAction(QStringLiteral("Rename\u2026"), this, &KvRendAlbumPane::renameWithDialog);
        menu->addSeparator();
    }
    QMenu* prefs = menu->addMenu(QStringLiteral("&Preferences"));
    prefs->addAction(QStringLiteral("Icon Size..."), this, &KvRendAlbumPane::editPrefsIconSize);
    prefs->addAction(QStringLiteral("Number of Renders..."), this,
                     &KvRendAlbumPane::editPrefsRendCnt);
    prefs->addAction(QStringLiteral("Maximum Render Size..."), this,
                     &KvRendAlbumPane::editPrefsMaxRendSize);
    prefs->addSeparator();
    QAction* lossless = prefs->addAction(QStringLiteral("Lossless Copies (PNG)"), this,
                                         [this](bool on) { setLosslessCopies(on); });
    lossless->setCheckable(true);
    // setChecked() does not send the triggered signal the action is connected to, so showing the
    // state does not store it again.
    lossless->setChecked(isLosslessCopies());
    QAction* keep = prefs->addAction(QStringLiteral("Keep Album Between Sessions"), this,
                                     [this](bool on) { setKeepAlbum(on); });
    keep->setCheckable(true);
    keep->setChecked(isKeepingAlbum());
    return menu;
}

void KvRendAlbumPane::iconContextMenuRequest(QListWidgetItem* item, const QPoint& /*pos*/)
{
    if (item && iconView)
        iconView->setCurrentItem(item);
    // exec() runs an event loop in which the menu may be destroyed with its parent. The guarded
    // pointer is then null, and deleting null does nothing.
    QPointer<QMenu> menu = buildIconContextMenu(item);
    menu->exec(QCursor::pos());
    delete menu.data();
}

void KvRendAlbumPane::iconDoubleClicked(QListWidgetItem* /*item*/)
{
    // A double click has already made its item the current one, so the argument is not needed.
    const int index = currentIndex();
    if (index >= 0)
        editViewImage(nullptr, index);
}

void KvRendAlbumPane::renameWithDialog()
{
    const int index = commandIndex();
    KvRendAlbumImageItem* entry = getImageItem(index);
    if (!entry)
        return;
    // The index found above may be outdated once the dialog closes, so the entry is remembered and
    // looked up again.
    const QPointer<KvRendAlbumImageItem> target = entry;
    bool ok = false;
    const QString name = QInputDialog::getText(this, QStringLiteral("Rename Image"),
                                               QStringLiteral("Name:"), QLineEdit::Normal,
                                               entry->getName(), &ok);
    // A render may have landed, or the entry gone, while the dialog was open.
    if (ok && target)
        renameImage(indexOf(target), name);
}

void KvRendAlbumPane::editViewImage(QImage* /*image*/, int /*position*/)
{
    // The current entry decides; the arguments are kept for scripts.
    const int index = currentIndex();
    if (index < 0 || !kvApp)
        return;
    // Modal unless Ctrl is held; the entry becomes the editor's Primary image.
    if (KvEditorOpener* opener = KvEditorOpener::installed())
        opener->openEditor(index);
    refresh();
}

void KvRendAlbumPane::fileSaveAs()
{
    const int index = commandIndex();
    KvImageMgr* mgr = imageMgr();
    if (index < 0 || !mgr)
        return;
    const QString name = imageList.at(index)->getName();
    const QString folder = mgr->getImageSavePath();
    QImage image;
    // The image is loaded before the file dialog opens, so an entry trimmed while the user chooses
    // a name can still be saved.
    if (getImageData(&image, index) != 0) {
        qWarning("Failed to retrieve item image data in KvRendAlbumPane::fileSaveAs()...");
        return;
    }
    KvMainWindow* window = kvApp->getInterface();
    if (!window)
        return;
    QString file = name;
    if (!window->doImageDialog(false, file, this, folder + QLatin1Char('/') + name))
        return;
    if (!window->checkExistingFile(file))
        return;
    // The folder is remembered for the next time only after a successful save.
    if (mgr->saveImage(file, image, -1) == 0)
        mgr->setImageSavePath(KvFileIO::getFilePath(file));
}

void KvRendAlbumPane::editCopyToClipboard()
{
    const int index = commandIndex();
    if (index < 0)
        return;
    // The clipboard gets the full image from the entry's file, not the thumbnail.
    QImage image;
    if (getImageData(&image, index) != 0) {
        qWarning("Failed to retrieve item image data in KvRendAlbumPane::editCopyToClipboard()...");
        return;
    }
    QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

void KvRendAlbumPane::editRemove()
{
    // Works on the menu's entry or on the selection; with neither the index is -1 and only the
    // view is redrawn.
    const int index = commandIndex();
    if (index >= 0 && index < imageList.size()) {
        removeEntry(index);
        emit renderImageListChanged();
    }
    refresh();
}

void KvRendAlbumPane::iconMoved() { }

void KvRendAlbumPane::editExternal() { }

// ---- preference dialogs ----------------------------------------------------

bool KvRendAlbumPane::runIntDialog(const QString& title, const QString& label, int min, int max,
                                   int sensitivity, const QString& whatsThis, int& value)
{
    // exec() runs an event loop in which the pane, and the dialog as its child, can be destroyed.
    // The guarded pointer shows this afterwards.
    QPointer<KvIntSliderDlg> dialog = new KvIntSliderDlg(this, min, max, sensitivity, {});
    dialog->setWindowTitle(title);
    dialog->getSlider()->setObjectName(label);
    dialog->getSlider()->setLabel(label);
    // A long label would leave the bar a sliver of the fixed width; the
    // dialog grows instead, so the bar can still be dragged.
    dialog->getSlider()->setMinimumWidth(dialog->getSlider()->minimumSizeHint().width()
                                         + kDragBarRoom);
    // Set after the constructor has given the slider its range.
    dialog->getSlider()->setValue(value);
    dialog->setSliderWhatsThis(whatsThis);
    dialog->resize(300, 100);
    const int result = dialog->exec();
    // The pane may be gone as well, so this path touches none of its members.
    if (!dialog)
        return false;
    const bool accepted = result == QDialog::Accepted;
    // The value is read before the dialog is deleted; on Cancel the caller's variable stays as it
    // was.
    if (accepted)
        value = dialog->getSlider()->getValue();
    delete dialog.data();
    return accepted;
}

void KvRendAlbumPane::editPrefsIconSize()
{
    int value = iconSizeX;
    if (runIntDialog(QStringLiteral("Set Icon Size"), QStringLiteral("Icon pixel size:"),
                     kIconSizeRange.min, kIconSizeRange.max, 1,
                     QStringLiteral(QT_TRANSLATE_NOOP(
                         "KvIntSliderDlg",
                         "<b>Set Icon Size:</b><br>Drag the slider or enter a number to set the "
                         "display size for the thumbnail icons.<br><br>The standard thumbnail icon "
                         "size is 91 pixels.")),
                     value)) {
        // One slider sets both sides, so thumbnails are fitted into a square. They are then
        // rebuilt from the files, since enlarging the old ones would blur them.
        iconSizeX = value;
        iconSizeY = value;
        savePreferences();
        regenerateThumbnails();
    }
    refresh();
}

void KvRendAlbumPane::editPrefsRendCnt()
{
    int value = maxImages;
    if (runIntDialog(QStringLiteral("Render Limits"), QStringLiteral("Maximum Renders:"),
                     kMaxImagesRange.min, kMaxImagesRange.max, 1,
                     QStringLiteral(QT_TRANSLATE_NOOP(
                         "KvIntSliderDlg",
                         "<b>Maximum Renders:</b><br>Drag the slider or enter a number to change "
                         "the maximum number of renders to be maintained in the Album.<br><br>Once "
                         "the maximum has been reached, each new render will remove the oldest "
                         "image to make room for the new render.")),
                     value)) {
        // A lower maximum removes nothing yet: until the next entry is added, the header can read
        // "10 of 5".
        maxImages = std::max(0, value);
        savePreferences();
    }
    refresh();
}

void KvRendAlbumPane::editPrefsMaxRendSize()
{
    int value = maxDimX;
    if (runIntDialog(
            QStringLiteral("Maximum Render Dimensions"),
            QStringLiteral("Maximum Image Pixel Dimensions:"), kMaxDimRange.min, kMaxDimRange.max,
            100,
            QStringLiteral(QT_TRANSLATE_NOOP(
                "KvIntSliderDlg",
                "<b>Maximum Image Pixel Dimensions:</b><br>Drag the slider or enter a number to "
                "set the maximum image size to be captured.<br><br>Setting this will limit the "
                "size of renders that are captured by the Album. The Album maintains the images "
                "in memory in an OS-independent graphics system, and these images can consume a "
                "fair amount of memory for large renders. Especially as the Album will usually be "
                "tracking multiple images.<br><br>The default setting is to only keep images up "
                "to maximum dimensions of 2048 x 2048, as this provides fairly responsive results "
                "in the Editor.<br><br>Adjust this setting to suit your available hardware and "
                "rendering requirements.")),
            value)) {
        // Applies to images added from now on; larger entries already in the album stay.
        maxDimX = value;
        maxDimY = value;
        // The check box text names the limit, so it changes too, and the pane's minimum width
        // follows the new text.
        if (captureCheck) {
            captureCheck->setText(getCaptureText());
            keepWholeWidth(this, captureCheck);
        }
        savePreferences();
    }
    refresh();
}

// The signal is sent even when the dialog was cancelled, so listeners must accept an unchanged
// album.
void KvRendAlbumPane::editIconSize()
{
    editPrefsIconSize();
    emit renderImageListChanged();
}

// Sends the signal after Cancel too, as editIconSize() does.
void KvRendAlbumPane::editRendCnt()
{
    editPrefsRendCnt();
    emit renderImageListChanged();
}

// Here too the signal follows the dialog whatever its answer.
void KvRendAlbumPane::editRendSize()
{
    editPrefsMaxRendSize();
    emit renderImageListChanged();
}
