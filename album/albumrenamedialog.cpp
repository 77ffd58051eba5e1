// Rename dialog of the album.
#include "album/albumrenamedialog.h"

#include "kvcore/kvwindowtitlewidth.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

// Builds a text input dialog around the current name and ties its OK button to the text. The
// constructor needs the child widgets to exist before it looks them up, and it goes without the
// title fit or the OK rule if they are not found.
KvAlbumRenameDialog::KvAlbumRenameDialog(QWidget* parent, const QString& name)
    : QInputDialog(parent)
{
    setObjectName(QStringLiteral("KvAlbumRenameDialog"));
    setWindowTitle(QStringLiteral("Rename Image"));
    setLabelText(QStringLiteral("Name:"));
    setInputMode(QInputDialog::TextInput);
    setTextValue(name);
    // The dialog makes its layout and buttons on first use; this is one.
    okButtonText();
    auto* edit = findChild<QLineEdit*>();
    auto* buttons = findChild<QDialogButtonBox*>();
    if (edit)
        kvFitTitleWidth(this, edit);
    if (QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr) {
        // Trimmed for the test only: three spaces keep OK off, while " a " is accepted with its
        // spaces.
        const auto allow = [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); };
        connect(this, &QInputDialog::textValueChanged, ok, allow);
        // The signal comes only with a change, so the starting name is checked by hand.
        allow(name);
    }
}

bool KvAlbumRenameDialog::ask(QWidget* parent, QString& name)
{
    KvAlbumRenameDialog dialog(parent, name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.textValue();
    return true;
}
