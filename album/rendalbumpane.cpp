// Album pane: the album model (entries, capture, limits, settings) and its
// widgets (header, capture switch, thumbnail view and its commands).
#include "album/rendalbumpane.h"

#include "album/intsliderdlg.h"
#include "album/rendalbumimageitem.h"
#include "albumlink/albumiconview.h"
#include "albumlink/kveditoropener.h"
#include "kvcore/kvactionmenu.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvfileio.h"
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
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char* const kSettingsGroup = "KvRenderAlbum";
const char* const kTempFolder = "/RenderAlbumTmp/";
// Clashing names get a numeric suffix on the file name; this bounds the search.
const int kMaxFileSuffix = 10000;
// Bar width a preference slider keeps beyond its bare minimum.
const int kDragBarRoom = 100;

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
    for (int i = 0; i < safe.size() && safe[i] == QLatin1Char('.'); ++i)
        safe[i] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

// Creates `path` only when nothing of that name exists yet: another entry, or
// another host process sharing the folder, then keeps its own file.
bool createExclusive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    return true;
}

} // namespace

KvRendAlbumPane::KvRendAlbumPane(QWidget* parent) : KvPane(tr("Render Album"), parent)
{
    setObjectName(QStringLiteral("RenderAlbum"));
    setMinimumSize(220, 150);
    createTempFolder();
    loadPreferences();
    buildWidgets();
    if (kvApp && kvApp->getRenderMgr())
        connect(kvApp->getRenderMgr(), &KvRenderMgr::renderFinished, this,
                &KvRendAlbumPane::slotRenderFinished);
}

KvRendAlbumPane* KvRendAlbumPane::findInHost()
{
    if (!kvApp || !kvApp->getInterface() || !kvApp->getInterface()->getPaneMgr())
        return nullptr;
    return qobject_cast<KvRendAlbumPane*>(
        kvApp->getInterface()->getPaneMgr()->findPane(QStringLiteral("KvRendAlbumPane")));
}

KvRendAlbumPane::~KvRendAlbumPane()
{
    qDeleteAll(imageList);
    imageList.clear();
}

void KvRendAlbumPane::buildWidgets()
{
    auto* vbox = new QVBoxLayout(this);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    auto* hbox = new QHBoxLayout;
    hbox->setSpacing(0);
    vbox->addLayout(hbox);

    headerLabel = new QLabel(QStringLiteral("heading info"), this);
    headerLabel->setObjectName(QStringLiteral("RenderAlbumRendersLbl"));
    headerLabel->setFixedHeight(20);
    headerLabel->setWhatsThis(tr("<b>Render:</b><br>Displays the number of renders in the album, "
                                 "and the maximum number to maintain."));
    hbox->addWidget(headerLabel);

    captureCheck = new QCheckBox(getCaptureText(), this);
    captureCheck->setObjectName(QStringLiteral("RenderAlbumCaptureRendersCbx"));
    captureCheck->setChecked(capture != 0);
    captureCheck->setWhatsThis(tr("<b>Capturing Renders:</b><br>Check this box to allow capturing "
                                  "renders to the Album, or uncheck it to temporarily disable the "
                                  "Album."));
    connect(captureCheck, &QCheckBox::toggled, this, &KvRendAlbumPane::captureOnOff);
    hbox->addWidget(captureCheck);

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
    vbox->addWidget(iconView);
}

// ---- album model ----------------------------------------------------------

QString KvRendAlbumPane::getTempFilePath(const QString& name) const
{
    if (!kvApp)
        return QString();
    return KvFileIO::changeFileExtension(kvApp->getTempPath() + QLatin1String(kTempFolder)
                                             + safeFileName(name),
                                         QStringLiteral("jpg"));
}

void KvRendAlbumPane::createTempFolder()
{
    const QString path = getTempFilePath(QStringLiteral("temp"));
    if (path.isEmpty())
        return;
    const QString folder = KvFileIO::getFilePath(path);
    if (!QDir(folder).exists())
        QDir().mkdir(folder);
}

QString KvRendAlbumPane::reserveTempFile(const QString& name) const
{
    const QString base = getTempFilePath(name);
    if (base.isEmpty())
        return QString();
    const QFileInfo info(base);
    QDir().mkpath(info.path());
    for (int n = 1; n <= kMaxFileSuffix; ++n) {
        const QString path = n == 1 ? base
                                    : info.path() + QLatin1Char('/') + info.completeBaseName()
                + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + info.suffix();
        if (createExclusive(path))
            return path;
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return QString(); // the folder refuses new files: no point trying further names
    }
    return QString();
}

bool KvRendAlbumPane::exceedsMaxDimension(const QString& path) const
{
    const QSize size = KvImageMgr::imageFileSize(path);
    return size.isValid() && (size.width() > maxDimX || size.height() > maxDimY);
}

int KvRendAlbumPane::addImage(QImage* image, QString& name)
{
    if (!image || image->isNull())
        return -1;
    if (name.isEmpty()) {
        name = QStringLiteral("EditImage %1").arg(renderCount);
        ++renderCount;
    }
    if (image->width() > maxDimX || image->height() > maxDimY)
        return -1;
    KvImageMgr* mgr = imageMgr();
    if (!mgr)
        return -1;
    const QString path = reserveTempFile(name);
    if (path.isEmpty())
        return -1;
    if (mgr->saveImage(path, *image, -1) != 0) {
        QFile::remove(path);
        return -1;
    }

    auto* item = new KvRendAlbumImageItem(path, name);
    item->setThumbnail(KvRendAlbumImageItem::thumbnailOf(*image, iconSizeX, iconSizeY));
    imageList.append(item);
    int index = imageList.size() - 1;
    while (!imageList.isEmpty() && imageList.size() > maxImages) {
        removeEntry(0);
        --index;
    }
    emit renderImageListChanged();
    refresh();
    return index;
}

int KvRendAlbumPane::addRenderFile(const QString& path)
{
    if (!capture || path.isEmpty())
        return -1;
    KvImageMgr* mgr = imageMgr();
    if (!mgr || exceedsMaxDimension(path))
        return -1;
    QImage image;
    if (mgr->loadImage(path, image, -1) != 0)
        return -1;
    QString name = QStringLiteral("Render %1").arg(renderCount);
    return addImage(&image, name);
}

void KvRendAlbumPane::slotRenderFinished(bool succeeded)
{
    if (!succeeded || !kvApp || !kvApp->getRenderMgr())
        return;
    const QString path = kvApp->getRenderMgr()->getLastSavedRenderPath();
    if (path.isEmpty())
        return;
    ++renderCount;
    addRenderFile(path);
    refresh();
}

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
    if (index < 0 || index >= imageList.size())
        return nullptr;
    return imageList.at(index);
}

void KvRendAlbumPane::removeEntry(int index)
{
    delete imageList.takeAt(index);
}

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
    for (KvRendAlbumImageItem* item : qAsConst(imageList))
        item->makeThumbnail(iconSizeX, iconSizeY);
}

void KvRendAlbumPane::loadPreferences()
{
    if (!kvApp)
        return;
    KvAppSettings settings{QString::fromLatin1(kSettingsGroup)};
    iconSizeX = settings.getIntValue(QStringLiteral("IconSizeX"), 91, nullptr);
    iconSizeY = settings.getIntValue(QStringLiteral("IconSizeY"), 91, nullptr);
    maxImages = settings.getIntValue(QStringLiteral("MaxImages"), 10, nullptr);
    maxDimX = settings.getIntValue(QStringLiteral("MaxDimX"), 2048, nullptr);
    maxDimY = maxDimX;
    capture = settings.getIntValue(QStringLiteral("CaptureRenders"), 1, nullptr);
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
    iconView->clear();
    iconView->setIconSize(QSize(iconSizeX, iconSizeY));
    for (KvRendAlbumImageItem* entry : qAsConst(imageList))
        new QListWidgetItem(QIcon(entry->getThumbnail()), entry->getName(), iconView);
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
    return iconView->row(iconView->currentItem());
}

QMenu* KvRendAlbumPane::buildIconContextMenu(QListWidgetItem* item)
{
    auto* menu = new QMenu(this);
    if (item) {
        menu->addAction(QStringLiteral("Save As..."), this, &KvRendAlbumPane::fileSaveAs);
        menu->addSeparator();
        menu->addAction(QStringLiteral("Copy to Clipboard"), this,
                        &KvRendAlbumPane::editCopyToClipboard);
        menu->addAction(QStringLiteral("Remove Image"), this, &KvRendAlbumPane::editRemove);
        menu->addSeparator();
    }
    QMenu* prefs = menu->addMenu(QStringLiteral("&Preferences"));
    prefs->addAction(QStringLiteral("Icon Size..."), this, &KvRendAlbumPane::editPrefsIconSize);
    prefs->addAction(QStringLiteral("Number of Renders..."), this,
                     &KvRendAlbumPane::editPrefsRendCnt);
    prefs->addAction(QStringLiteral("Maximum Render Size..."), this,
                     &KvRendAlbumPane::editPrefsMaxRendSize);
    return menu;
}

void KvRendAlbumPane::iconContextMenuRequest(QListWidgetItem* item, const QPoint& /*pos*/)
{
    if (item && iconView)
        iconView->setCurrentItem(item);
    QPointer<QMenu> menu = buildIconContextMenu(item);
    menu->exec(QCursor::pos());
    delete menu.data();
}

void KvRendAlbumPane::iconDoubleClicked(QListWidgetItem* /*item*/)
{
    const int index = currentIndex();
    if (index >= 0)
        editViewImage(nullptr, index);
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
    const int index = currentIndex();
    KvImageMgr* mgr = imageMgr();
    if (index < 0 || !mgr)
        return;
    const QString name = iconView->currentItem()->text();
    const QString folder = mgr->getImageSavePath();
    QImage image;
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
    if (mgr->saveImage(file, image, -1) == 0)
        mgr->setImageSavePath(KvFileIO::getFilePath(file));
}

void KvRendAlbumPane::editCopyToClipboard()
{
    const int index = currentIndex();
    if (index < 0)
        return;
    QImage image;
    if (getImageData(&image, index) != 0) {
        qWarning("Failed to retrieve item image data in KvRendAlbumPane::editCopyToClipboard()...");
        return;
    }
    QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

void KvRendAlbumPane::editRemove()
{
    const int index = currentIndex();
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
    QPointer<KvIntSliderDlg> dialog = new KvIntSliderDlg(this, min, max, sensitivity, {});
    dialog->setWindowTitle(title);
    dialog->getSlider()->setObjectName(label);
    dialog->getSlider()->setLabel(label);
    // A long label would leave the bar a sliver of the fixed width; the
    // dialog grows instead, so the bar can still be dragged.
    dialog->getSlider()->setMinimumWidth(dialog->getSlider()->minimumSizeHint().width()
                                         + kDragBarRoom);
    dialog->getSlider()->setValue(value);
    dialog->setSliderWhatsThis(whatsThis);
    dialog->resize(300, 100);
    const int result = dialog->exec();
    if (!dialog)
        return false;
    const bool accepted = result == QDialog::Accepted;
    if (accepted)
        value = dialog->getSlider()->getValue();
    delete dialog.data();
    return accepted;
}

void KvRendAlbumPane::editPrefsIconSize()
{
    int value = iconSizeX;
    if (runIntDialog(QStringLiteral("Set Icon Size"), QStringLiteral("Icon pixel size:"), 24, 400,
                     1,
                     QStringLiteral(QT_TRANSLATE_NOOP(
                         "KvIntSliderDlg",
                         "<b>Set Icon Size:</b><br>Drag the slider or enter a number to set the "
                         "display size for the thumbnail icons.<br><br>The standard thumbnail icon "
                         "size is 91 pixels.")),
                     value)) {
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
    if (runIntDialog(QStringLiteral("Render Limits"), QStringLiteral("Maximum Renders:"), 0, 30, 1,
                     QStringLiteral(QT_TRANSLATE_NOOP(
                         "KvIntSliderDlg",
                         "<b>Maximum Renders:</b><br>Drag the slider or enter a number to change "
                         "the maximum number of renders to be maintained in the Album.<br><br>Once "
                         "the maximum has been reached, each new render will remove the oldest "
                         "image to make room for the new render.")),
                     value)) {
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
            QStringLiteral("Maximum Image Pixel Dimensions:"), 0, 10000, 100,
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
        maxDimX = value;
        maxDimY = value;
        if (captureCheck)
            captureCheck->setText(getCaptureText());
        savePreferences();
    }
    refresh();
}

void KvRendAlbumPane::editIconSize()
{
    editPrefsIconSize();
    emit renderImageListChanged();
}

void KvRendAlbumPane::editRendCnt()
{
    editPrefsRendCnt();
    emit renderImageListChanged();
}

void KvRendAlbumPane::editRendSize()
{
    editPrefsMaxRendSize();
    emit renderImageListChanged();
}
