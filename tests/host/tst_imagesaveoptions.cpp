// The host's image save options: the File menu item, and the dialog that
// keeps what the user chose.
#include "host/imagesaveoptionsdialog.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvimagemgr.h"
#include "tests/common/kvtestfixture.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QtTest>

// Both tests use the image manager of a fresh KvTestApp. The dialog takes its first values from
// that manager and hands them back on accept(), so the manager is what carries the choices from
// one dialog to the next.
class TestImageSaveOptions : public QObject
{
    Q_OBJECT
private slots:
    void menuItemLeadsTheFileMenu()
    {
        KvTestApp app;
        KvMainWindow* window = kvApp->getInterface();
        // Creates a Render menu first, since true asks for a missing menu to be made. File then
        // has to be placed before a menu that already exists.
        window->getActionMgr()->findMenu(QStringLiteral("&Render"), true);
        KvImageSaveOptionsDialog::addToMenu(window, kvApp->getImageMgr());
        const QList<QAction*> menus = window->menuBar()->actions();
        QVERIFY(!menus.isEmpty());
        QCOMPARE(menus.first()->text(), QStringLiteral("&File"));
        QVERIFY(menus.first()->menu()->findChild<QAction*>(
            QStringLiteral("KvHostImageSaveOptionsAction")));
    }

    void dialogKeepsTheChoices()
    {
        KvTestApp app;
        KvImageMgr* mgr = kvApp->getImageMgr();
        {
            KvImageSaveOptionsDialog dialog(mgr);
            // The values before anything was chosen; a changed default has to be changed here as
            // well.
            QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("KvSaveQuality"))->value(), 95);
            QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("KvPngCompression"))->value(), 4);
            auto* tiff = dialog.findChild<QComboBox*>(QStringLiteral("KvTiffCompression"));
            QCOMPARE(tiff->currentText(), QStringLiteral("Deflate"));
            dialog.findChild<QSpinBox*>(QStringLiteral("KvSaveQuality"))->setValue(70);
            dialog.findChild<QSpinBox*>(QStringLiteral("KvPngCompression"))->setValue(9);
            tiff->setCurrentText(QStringLiteral("LZW"));
            // Accepting stores the choices. The block then destroys the dialog, so the values
            // below can come only from the manager.
            dialog.accept();
        }
        const KvImageWriteOptions kept = mgr->writeOptions();
        QCOMPARE(kept.quality, 70);
        QCOMPARE(kept.pngCompression, 9);
        QCOMPARE(int(kept.tiffCompression), int(KvImageWriteOptions::Tiff::Lzw));
        // A new dialog has to start from the stored choice, not from the defaults.
        KvImageSaveOptionsDialog again(mgr);
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("KvTiffCompression"))->currentText(),
                 QStringLiteral("LZW"));
    }
};

QTEST_MAIN(TestImageSaveOptions)
#include "tst_imagesaveoptions.moc"
