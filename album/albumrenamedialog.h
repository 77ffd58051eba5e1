// The dialog that asks for an entry's new name: its title shows whole, and
// OK stays off while the name is empty.
#pragma once

#include <QInputDialog>

class KvAlbumRenameDialog : public QInputDialog
{
    Q_OBJECT
public:
    KvAlbumRenameDialog(QWidget* parent, const QString& name);

    // Runs the dialog; true, with the new name in `name`, when accepted.
    static bool ask(QWidget* parent, QString& name);
};
