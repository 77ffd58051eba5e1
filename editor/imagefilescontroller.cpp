// KvImageFilesController: images in and out of the editor.
#include "editor/imagefilescontroller.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editor/albumstripcontroller.h"
#include "editor/busycursor.h"
#include "editor/editorsession.h"
#include "editor/imagesourcescontroller.h"
#include "editor/savename.h"
#include "editor/viewscontroller.h"
#include "fileio/safeimagereader.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvfileio.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

#include <memory>

namespace {

const char* const kProposedName = "RenderEdit Image";

// Null when there is no application object, so callers test the result before they use it; the two
// helpers below follow the same rule.
KvImageMgr* imageMgr()
{
    return kvApp ? kvApp->getImageMgr() : nullptr;
}

KvMainWindow* mainWindow()
{
    return kvApp ? kvApp->getInterface() : nullptr;
}

QWidget* dialogParent()
{
    return kvApp ? kvApp->getDialogParent() : nullptr;
}

// An unset pointer and a QImage without pixels both count as no image.
bool hasImage(const std::unique_ptr<QImage>& image)
{
    return image && !image->isNull();
}

// The clipboard's image. Encoded data another program offers (image/png and
// the like) is decoded here under the image manager's size limit, so a tiny
// file that claims a huge image is refused before it is allocated; `error`
// then says why.
QImage clipboardImage(QString& error)
{
    const QMimeData* mime = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!mime)
        return QImage();
    // Without an image manager the reader's own default side length still bounds the decoded size.
    const QSize limit = imageMgr()
        ? imageMgr()->maxImageSize()
        : QSize(KvSafeImageReader::defaultMaxSide, KvSafeImageReader::defaultMaxSide);
    // The first image type that delivers data decides the outcome: if it cannot be read, its error
    // is returned and later types are not tried. Types that are listed but deliver no data are
    // skipped.
    for (const QString& type : mime->formats()) {
        if (!type.startsWith(QLatin1String("image/")))
            continue;
        const QByteArray data = mime->data(type);
        if (data.isEmpty())
            continue;
        // mid(6) drops the "image/" prefix, so "image/png" hands the reader "png" as the format.
        KvSafeImageReader reader(data, type.mid(6).toLatin1(),
                                 QStringLiteral("the clipboard image"));
        reader.setMaxSize(limit);
        QImage image;
        if (reader.read(image))
            return image;
        error = reader.errorString();
        return QImage();
    }
    // Reached when no image type gave data. Qt can hold an image as image data under a type of its
    // own that lacks the "image/" prefix, and this picks it up without decoding a file.
    return mime->hasImage() ? qvariant_cast<QImage>(mime->imageData()) : QImage();
}

} // namespace

// The session and the other controllers are kept by reference, so they must outlive this object.
// No parent is passed to QObject: the editor widget serves as dialog owner and does not delete the
// controller.
KvImageFilesController::KvImageFilesController(KvEditorSession& session,
                                               KvAlbumStripController& album,
                                               KvImageSourcesController& sources,
                                               KvViewsController& views, QWidget* editor)
    : m_session(session), m_album(album), m_sources(sources), m_views(views), m_editor(editor)
{
}

void KvImageFilesController::openFile()
{
    KvImageMgr* mgr = imageMgr();
    KvMainWindow* window = mainWindow();
    if (!mgr || !window)
        return;
    QString file;
    if (!window->doImageDialog(true, file, m_editor, mgr->getImageOpenPath()))
        return;
    // Without an album the image has nowhere to go. The album says why it
    // refuses a file, without holding up the editor.
    KvAlbumSource* album = m_album.findAlbum();
    if (!album)
        return;
    QString reason;
    // A negative index means the album refused the file; an empty reason then ends the command
    // without a message.
    if (album->addEntryFile(file, &reason) < 0) {
        // A file the album did not take changes nothing but the message: the
        // remembered folder stays where it was.
        if (!reason.isEmpty()) {
            auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Open Image"),
                                        QStringLiteral("%1 was not added to the album: %2")
                                            .arg(QFileInfo(file).fileName(), reason),
                                        QMessageBox::Ok, m_editor);
            // open() returns at once, so the box has to live on the heap and delete itself when it
            // is closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        }
        return;
    }
    mgr->setImageOpenPath(KvFileIO::getFilePath(file));
}

// Every path is offered to the album, even after one has become the layer's image. Refusals of
// both kinds are collected and shown as one message at the end, since separate messages would
// replace each other in the status bar.
void KvImageFilesController::loadDroppedFiles(int layerIndex, const QStringList& paths,
                                              const QStringList& notLocal)
{
    QStringList refusals;
    for (const QString& link : notLocal)
        refusals << QStringLiteral("%1 not loaded: it is not a local file").arg(link);
    KvAlbumSource* album = m_album.findAlbum();
    bool loaded = false;
    for (const QString& path : paths) {
        QString reason;
        // A missing album yields -1 as well, so both cases share the refusal branch, which fills
        // in a reason only where the album gave none.
        const int index = album ? album->addEntryFile(path, &reason) : -1;
        if (index < 0) {
            if (reason.isEmpty())
                reason = album ? QStringLiteral("the album keeps no entries")
                               : QStringLiteral("there is no Render Album to take it");
            refusals << QStringLiteral("%1 not loaded: %2").arg(QFileInfo(path).fileName(), reason);
        } else if (!loaded) {
            // Set once: with three accepted files the first goes to the layer and the other two
            // are only added to the album.
            loaded = true;
            // Any layerIndex other than 1 selects layer 0.
            m_sources.chooseAlbumEntry(layerIndex == 1 ? 1 : 0, index);
        }
    }
    if (!refusals.isEmpty() && mainWindow())
        mainWindow()->statusBar()->showMessage(refusals.join(QStringLiteral("; ")), 15000);
}

void KvImageFilesController::saveAs()
{
    KvImageMgr* mgr = imageMgr();
    KvMainWindow* window = mainWindow();
    if (!mgr || !window)
        return;

    // An entry of the strip's context menu first, then (without a result)
    // the strip's current entry, else the result.
    const KvEditorState& state = m_session.state;
    // The strip may be null, which is tested before its current item is asked for.
    const KvAlbumIconView* strip = m_album.stripView();
    std::unique_ptr<QImage> albumImage;
    // The unique_ptr takes over the image that readImage returns. If that is null, the choice
    // falls through to the next source.
    if (state.albumContextIndex != -1)
        albumImage.reset(m_album.readImage(state.albumContextIndex));
    if (!albumImage && !hasImage(state.resultImage) && strip && strip->currentItem())
        albumImage.reset(m_album.readImage(strip->row(strip->currentItem())));
    // This pointer owns nothing: it refers either to albumImage, which lives until the function
    // returns, or to the session's result.
    const QImage* image = albumImage ? albumImage.get() : state.resultImage.get();
    if (!image || image->isNull()) {
        QMessageBox::information(dialogParent(), QStringLiteral("Save Image"),
                                 QStringLiteral("There is no image to save."), QMessageBox::Ok);
        return;
    }

    const KvSaveName proposal = KvSaveName::propose(QString::fromLatin1(kProposedName));
    QString file = proposal.name;
    const QString start = mgr->getImageSavePath() + QLatin1Char('/') + file;
    // A proposal without filters uses the image dialog; one with filters passes them to the
    // general file dialog. Both start at the remembered folder with the proposed name.
    const bool accepted = proposal.filters.isEmpty()
        ? window->doImageDialog(false, file, m_editor, start)
        : window->doFileDialog(false, file, m_editor, start, QStringLiteral("Save Image"),
                               proposal.filters);
    if (!accepted)
        return;
    // The name is completed before the check for an existing file, so that the check and the save
    // use the same final path.
    file = proposal.complete(file);
    if (!window->checkExistingFile(file))
        return;
    // Zero means the image was saved. Only then are the folder and the chosen name remembered, so
    // a failed save leaves the next proposal as it was.
    if (mgr->saveImage(file, *image, -1) == 0) {
        mgr->setImageSavePath(KvFileIO::getFilePath(file));
        proposal.remember(file);
    }
}

void KvImageFilesController::saveToAlbum()
{
    // With no album or no result the command does nothing and shows no message.
    KvAlbumSource* album = m_album.findAlbum();
    if (!album || !hasImage(m_session.state.resultImage))
        return;
    QString name; // empty: the album names it "EditImage <n>"
    album->addEntryImage(m_session.state.resultImage.get(), name);
}

void KvImageFilesController::copyToClipboard()
{
    // Without a result there is nothing to copy; the clipboard keeps what it has.
    if (!hasImage(m_session.state.resultImage))
        return;
    // copy() duplicates the pixels, so the clipboard's image does not share the buffer of the
    // session's result.
    QApplication::clipboard()->setImage(m_session.state.resultImage->copy(), QClipboard::Clipboard);
}

void KvImageFilesController::pasteFromClipboard()
{
    const KvBusyCursor busy;
    QString error;
    QImage image = clipboardImage(error);
    // The error is tested before the null image because a failed decode sets both; in the other
    // order its reason would be lost behind the general message.
    if (!error.isEmpty()) {
        QMessageBox::information(dialogParent(), QStringLiteral("Clipboard"), error,
                                 QMessageBox::Ok);
    } else if (image.isNull()) {
        QMessageBox::information(dialogParent(), QStringLiteral("Clipboard"),
                                 QStringLiteral("There is no image available on the Clipboard."),
                                 QMessageBox::Ok);
    } else {
        // Alpha on: an opaque 32-bit image is read as it is, others converted.
        if (image.format() == QImage::Format_RGB32)
            image.reinterpretAsFormat(QImage::Format_ARGB32);
        else if (image.format() != QImage::Format_ARGB32)
            image = image.convertToFormat(QImage::Format_ARGB32);
        // Either branch above leaves the image in Format_ARGB32. RGB32 has the same 32-bit layout,
        // so only its format changes, while an 8-bit indexed image, for example, has its pixels
        // converted.
        m_views.showPasted(image);
    }
}
