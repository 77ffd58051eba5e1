// KvWatchedFoldersDialog: a two-column list over the watched folders.
#include "host/watchedfoldersdialog.h"

#include "host/watchedfolders.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows the watched folders and passes the user's additions and removals on to the
// KvWatchedFolders object it is given. The buttons never edit rows themselves: they call that
// object, and its changed signal makes refresh rebuild the whole list. Each row keeps its folder
// string under Qt::UserRole, and that string ties a row to its folder across rebuilds and
// removals. The object is held by a plain pointer, so it must be alive whenever one of these slots
// runs.
KvWatchedFoldersDialog::KvWatchedFoldersDialog(KvWatchedFolders* folders, QWidget* parent)
    : QDialog(parent), m_folders(folders)
{
    setObjectName(QStringLiteral("KvWatchedFoldersDialog"));
    setWindowTitle(tr("Watched Folders"));
    auto* column = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("New images in these folders are announced as finished renders "
                                "once they are completely written."),
                             this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("KvWatchedFoldersList"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Folder"), tr("Renders")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With the last section not stretching, the Folder column gets the spare width and the count
    // stays as narrow as its contents.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    column->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* add = buttons->addButton(tr("Add..."), QDialogButtonBox::ActionRole);
    add->setObjectName(QStringLiteral("KvWatchedFoldersAdd"));
    m_remove = buttons->addButton(tr("Remove"), QDialogButtonBox::ActionRole);
    m_remove->setObjectName(QStringLiteral("KvWatchedFoldersRemove"));
    // Enter in the list must not close the dialog.
    add->setAutoDefault(false);
    m_remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &KvWatchedFoldersDialog::addFolder);
    connect(m_remove, &QPushButton::clicked, this, &KvWatchedFoldersDialog::removeSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_list->selectedItems().isEmpty()); });
    column->addWidget(buttons);

    connect(m_folders, &KvWatchedFolders::changed, this, &KvWatchedFoldersDialog::refresh);
    resize(560, 300);
    // The signal reports later changes only, so the first fill is made here; it also leaves Remove
    // disabled, as no row is selected yet.
    refresh();
}

void KvWatchedFoldersDialog::refresh()
{
    // Saved as strings before clear(), which deletes the items.
    QStringList selected;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        selected << item->data(0, Qt::UserRole).toString();
    m_list->clear();
    for (const QString& folder : m_folders->folders()) {
        auto* item = new QTreeWidgetItem(m_list);
        const bool missing = m_folders->isMissing(folder);
        item->setText(0,
                      missing ? tr("%1 (missing)").arg(QDir::toNativeSeparators(folder))
                              : QDir::toNativeSeparators(folder));
        // The shown text may have native separators and a "(missing)" suffix, so lookups need the
        // unaltered string.
        item->setData(0, Qt::UserRole, folder);
        item->setText(1, QString::number(m_folders->announcedCount(folder)));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (missing) {
            // Only the colour is the disabled one; the row stays selectable so that a missing
            // folder can be removed.
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setToolTip(0,
                             tr("This folder is gone. It is watched again when it comes "
                                "back; Remove stops that."));
        }
        item->setSelected(selected.contains(folder));
    }
    // Covers a rebuild in which the selected folders have gone from the list.
    m_remove->setEnabled(!m_list->selectedItems().isEmpty());
}

void KvWatchedFoldersDialog::addFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Watch Folder"), m_addStart);
    // Empty when the user cancels.
    if (folder.isEmpty())
        return;
    if (!m_folders->add(folder))
        QMessageBox::information(this, windowTitle(),
                                 tr("%1 is not a folder.").arg(QDir::toNativeSeparators(folder)));
}

void KvWatchedFoldersDialog::removeSelected()
{
    // All strings are copied out first: a removal that emits changed runs refresh, which deletes
    // the items still to be visited.
    QStringList chosen;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        chosen << item->data(0, Qt::UserRole).toString();
    for (const QString& folder : chosen)
        m_folders->remove(folder);
}
