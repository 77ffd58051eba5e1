// Filter messages as the editor shows them.
#include "filters/filtermessagebox.h"

#include "kvcore/kvapp.h"

#include <QMessageBox>

void KvFilterMessageBox::report(const QString& title, const QString& text)
{
    QWidget* parent = kvApp ? kvApp->getDialogParent() : nullptr;
    QMessageBox::information(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}
