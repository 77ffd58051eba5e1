// KvWatchedFoldersDialog: "Watched Folders", the list of watched folders with
// the renders each has announced and whether it has gone missing, and the
// buttons that add and remove folders. Modeless; it follows the list live.
#pragma once

#include <QDialog>

class KvWatchedFolders;
class QPushButton;
class QTreeWidget;

class KvWatchedFoldersDialog : public QDialog
{
    Q_OBJECT
public:
    KvWatchedFoldersDialog(KvWatchedFolders* folders, QWidget* parent = nullptr);

    QTreeWidget* folderList() const { return m_list; }
    // The start folder of the Add dialog.
    void setAddStart(const QString& folder) { m_addStart = folder; }

public slots:
    // Asks for a folder and watches it.
    void addFolder();
    // Stops watching the selected folders.
    void removeSelected();
    void refresh();

private:
    KvWatchedFolders* m_folders;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    QString m_addStart;
};
