// Album commands through the host's image manager, file dialogs and the
// clipboard.
#include "album/albumcommands.h"

#include "album/albummodel.h"
#include "album/albumrenamedialog.h"
#include "album/albumstatus.h"
#include "album/rendalbumimageitem.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvfileio.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// The user's answer to turning the kept album off.
enum class KeptAnswer { Keep, Discard, Cancel };

// Keep, Discard or Cancel, with Keep as the default.
KeptAnswer askKeepOrDiscard(QWidget* parent, const QString& title, const QString& text,
                            const QString& keepText)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* keepButton = box.addButton(keepText, QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(QStringLiteral("Discard"),
                                               QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(keepButton);
    box.exec();
    // Whatever is neither Keep nor Discard ends as Cancel, and that includes Escape and closing
    // the box, since Qt takes the Cancel button for the escape button.
    if (box.clickedButton() == keepButton)
        return KeptAnswer::Keep;
    return box.clickedButton() == discardButton ? KeptAnswer::Discard : KeptAnswer::Cancel;
}

KeptAnswer askAboutSavedAlbum(QWidget* parent)
{
    return askKeepOrDiscard(
        parent, QStringLiteral("Keep Album Between Sessions"),
        QStringLiteral("Keep the saved album for the next time the album is kept "
                       "between sessions, or discard it?\n\nThe entries of this "
                       "session stay until it ends either way."),
        QStringLiteral("Keep"));
}

// `kept` only fills the text: 1 reads "1 kept entry", 3 reads "3 kept entries".
KeptAnswer askAboutKeptEntries(QWidget* parent, int kept)
{
    return askKeepOrDiscard(
        parent, QStringLiteral("Quit"),
        QStringLiteral("The Render Album holds %1 kept %2, and the album is not kept "
                       "between sessions.\n\nKeep the album for the next session, "
                       "or discard the kept entries?")
            .arg(kept)
            .arg(kept == 1 ? QStringLiteral("entry") : QStringLiteral("entries")),
        QStringLiteral("Keep Album"));
}

} // namespace

// Stops quietly when the index has no entry, a dialog is cancelled or an overwrite is refused;
// only unreadable image data leaves a warning.
void KvAlbumCommands::saveAs(int index) const
{
    KvImageMgr* mgr = kvApp ? kvApp->getImageMgr() : nullptr;
    const KvRendAlbumImageItem* entry = m_model.entry(index);
    if (!entry || !mgr)
        return;
    const QString name = entry->getName();
    const QString folder = mgr->getImageSavePath();
    // Float entries branch off before any pixels are read: saveFloatEntry appends .exr to this
    // start path and copies the entry's own file instead of encoding an image.
    if (entry->isFloat()) {
        saveFloatEntry(index, folder + QLatin1Char('/') + name);
        return;
    }
    QImage image;
    if (m_model.readImage(index, &image) != 0) {
        qWarning("Failed to retrieve item image data in KvRendAlbumPane::fileSaveAs()...");
        return;
    }
    KvMainWindow* window = kvApp->getInterface();
    if (!window)
        return;
    QString file = name;
    // `file` goes in as the bare entry name and is afterwards the path that gets checked and
    // written, so the starting folder travels in a separate argument.
    if (!window->doImageDialog(false, file, m_parent, folder + QLatin1Char('/') + name))
        return;
    if (!window->checkExistingFile(file))
        return;
    if (mgr->saveImage(file, image, -1) == 0)
        mgr->setImageSavePath(KvFileIO::getFilePath(file));
}

void KvAlbumCommands::copyToClipboard(int index) const
{
    // A negative index means no entry is chosen, which is no failure, so it returns before the
    // warning below can be logged.
    if (index < 0)
        return;
    QImage image;
    if (m_model.readImage(index, &image) != 0) {
        qWarning("Failed to retrieve item image data in KvRendAlbumPane::editCopyToClipboard()...");
        return;
    }
    QApplication::clipboard()->setImage(image, QClipboard::Clipboard);
}

void KvAlbumCommands::rename(int index) const
{
    KvRendAlbumImageItem* entry = m_model.entry(index);
    if (!entry)
        return;
    // The dialog runs its own event loop, so the raw pointer could dangle by the time it closes.
    // QPointer turns null when the entry is destroyed, and the index is looked up afresh from it.
    const QPointer<KvRendAlbumImageItem> target = entry;
    QString name = entry->getName();
    // A render may have landed, or the entry gone, while the dialog was open.
    if (KvAlbumRenameDialog::ask(m_parent, name) && target
        && !m_model.rename(m_model.indexOf(target), name))
        kvShowAlbumStatus(
            QStringLiteral("%1 keeps its name: a name cannot be empty").arg(target->getName()));
}

// Works on two states that can differ: whether a kept album is in use now, and the stored
// preference for later sessions. The album is switched first and the preference written last, so a
// failed opening or a Cancel leaves both as they were.
bool KvAlbumCommands::setKeepAlbum(bool on) const
{
    // Nothing to do only when both states already match. With the preference on but no kept album
    // in use, a call with true passes this check and tries the opening again.
    if (on == m_model.usesKeptAlbum() && on == m_model.preferences().keepAlbum())
        return false;
    if (on) {
        QString problem;
        // A kept album already in use is not opened a second time; then only the preference is
        // brought into line.
        if (!m_model.usesKeptAlbum() && !m_model.openKeptAlbum(&problem)) {
            kvShowAlbumStatus(QStringLiteral("The kept Render Album %1").arg(problem));
            return false;
        }
        m_model.setKeepAlbumPreference(true);
        return true;
    }
    if (m_model.usesKeptAlbum()) {
        const KeptAnswer answer = askAboutSavedAlbum(m_parent);
        if (answer == KeptAnswer::Cancel)
            return false;
        // Passes true to keep the saved album and false to discard it. Cancel has already
        // returned, so the album is not closed without an answer.
        m_model.closeKeptAlbum(answer == KeptAnswer::Keep);
    }
    m_model.setKeepAlbumPreference(false);
    return true;
}

// Callers must remove the returned index, not the one they passed in, because the album can change
// while the question is open.
int KvAlbumCommands::confirmRemove(int index) const
{
    const KvRendAlbumImageItem* entry = m_model.entry(index);
    if (!entry || !entry->isKept())
        return index;
    // Tracks the entry itself, not its position: if it stood at 2 and another entry was put before
    // it meanwhile, indexOf gives 3, and the user's Yes still applies to the entry named in the
    // question.
    const QPointer<const KvRendAlbumImageItem> target = entry;
    const auto answer = QMessageBox::question(
        m_parent, QStringLiteral("Remove Image"),
        QStringLiteral("%1 is kept. Remove it from the album?").arg(entry->getName()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // A render may have landed, or the entry gone, while the question was open.
    return answer == QMessageBox::Yes ? m_model.indexOf(target) : -1;
}

bool KvAlbumCommands::mayQuit() const
{
    const int kept = m_model.keptCount();
    // With the preference on, even three kept entries raise no question, as they do not end with
    // the session.
    if (kept == 0 || m_model.preferences().keepAlbum())
        return true;
    switch (askAboutKeptEntries(m_parent, kept)) {
    // The result decides the quit: true once the album is open and the preference set, false when
    // the opening failed, after its reason was shown as a status.
    case KeptAnswer::Keep:
        // An album another host holds cannot be kept: the quit waits.
        return setKeepAlbum(true);
    // Discard removes nothing here; it only lets the quit go on.
    case KeptAnswer::Discard:
        return true;
    case KeptAnswer::Cancel:
        break;
    }
    return false;
}
