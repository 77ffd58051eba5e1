// The album through a working day, on real widgets offscreen and real files:
// quitting with kept entries, confirmed removal and Undo, names of files the
// host did not render, renames, the view following new entries, the
// selection frame and the pin mark, and the rename dialog's width.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "albumlink/albumiconview.h"
#include "albumlink/albumthumbnaildelegate.h"
#include "editor/albumstrippanel.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "kvcore/kvrendermgr.h"
#include "kvcore/kvwindowtitlewidth.h"
#include "tests/album/albumtestenv.h"
#include "tests/album/modalanswers.h"
#include "tests/common/imagewords.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

int addNamed(KvRendAlbumPane* pane, const QString& name, QRgb colour = 0xFF808080)
{
    QImage image = filled(8, 8, colour, QImage::Format_RGB32);
    QString n = name;
    return pane->addImage(&image, n);
}

QString statusText()
{
    return kvApp->getInterface()->statusBar()->currentMessage();
}

// Pixels of the view's picture for which `match` holds.
int countPixels(QWidget* view, const std::function<bool(QRgb)>& match)
{
    QCoreApplication::processEvents(); // the view lays out once its changes are done
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += match(shot.pixel(x, y)) ? 1 : 0;
    return count;
}

bool isPinRed(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90;
}

} // namespace

class AlbumAllDayTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AlbumTestEnv> env;
    QPointer<KvRendAlbumPane> pane;

    KvMainWindow* window() const { return kvApp->getInterface(); }
    // A pane of its own on the screen, so that its view is laid out.
    void showPane(const QSize& size)
    {
        pane = new KvRendAlbumPane;
        pane->resize(size);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane));
    }
    // A pane of a few entries, "a" kept, in a shown view.
    void makeAlbumWithKeptEntry()
    {
        pane = env->makePane();
        for (const char* name : {"a", "b", "c"})
            addNamed(pane, QString::fromLatin1(name));
        pane->model().finishFiles();
        pane->model().setKept(0, true);
    }

private slots:
    void init()
    {
        env = std::make_unique<AlbumTestEnv>();
        // The kept album's folder of this test alone.
        qputenv("XDG_DATA_HOME", QFile::encodeName(env->path(QStringLiteral("data"))));
        window()->setAttribute(Qt::WA_QuitOnClose, false);
    }
    void cleanup()
    {
        delete pane.data();
        env.reset();
    }

    // Kept entries in an album that is not kept between sessions: quitting
    // asks once, and each answer does what it says; the kept album then
    // brings the entries back in the next session.
    void quittingWithKeptEntriesAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("keepAlbum");
        QTest::addColumn<QStringList>("nextSession");
        QTest::newRow("keep album") << "Keep Album" << true << true << QStringList({"a", "b", "c"});
        QTest::newRow("discard") << "Discard" << true << false << QStringList();
        QTest::newRow("cancel") << "Cancel" << false << false << QStringList();
    }
    void quittingWithKeptEntriesAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        QFETCH(bool, keepAlbum);
        QFETCH(QStringList, nextSession);
        makeAlbumWithKeptEntry();
        int asked = 0;
        QString question;
        answerModal<QMessageBox>([&](QMessageBox* box) {
            ++asked;
            question = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer)
                    button->click();
        });
        QCOMPARE(window()->close(), closes);
        QCOMPARE(asked, 1);
        QVERIFY2(question.startsWith(QStringLiteral("The Render Album holds 1 kept entry")),
                 qPrintable(question));
        QCOMPARE(env->storedSetting(QStringLiteral("KeepAlbum")) == 1, keepAlbum);
        QCOMPARE(entryNames(pane), QStringList({"a", "b", "c"}));

        delete pane.data();
        env->storeSetting(QStringLiteral("KeepAlbum"), 1);
        pane = env->makePane();
        QCOMPARE(entryNames(pane), nextSession);
        if (!nextSession.isEmpty())
            QVERIFY(pane->getImageItem(0)->isKept());
    }

    // No question without kept entries, nor when the album is kept anyway;
    // the host's Quit asks as closing the window does.
    void quittingAsksOnlyWhenEntriesWouldGo()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("a"));
        int asked = 0;
        const auto count = [&](QMessageBox* box) {
            ++asked;
            box->button(QMessageBox::Cancel)->click();
        };
        answerModal<QMessageBox>(count);
        QVERIFY(window()->mayClose());
        QTest::qWait(0);

        pane->model().setKept(0, true);
        auto* quit = window()->findChild<QAction*>(QStringLiteral("KvQuitAction"));
        QVERIFY(quit);
        answerModal<QMessageBox>(count);
        quit->trigger();
        QCOMPARE(asked, 1);

        QVERIFY(pane->setKeepAlbum(true));
        answerModal<QMessageBox>(count);
        QVERIFY(window()->mayClose());
        QTest::qWait(0);
        QCOMPARE(asked, 1);
    }

    // Delete on a kept entry asks first; an entry that is not kept goes at once.
    void removingAKeptEntryAsks()
    {
        makeAlbumWithKeptEntry();
        QListWidget* view = pane->getIconView();
        int asked = 0;
        const auto answer = [&](QMessageBox::StandardButton button) {
            answerModal<QMessageBox>([&asked, button](QMessageBox* box) {
                ++asked;
                box->button(button)->click();
            });
        };
        view->setCurrentRow(0);
        answer(QMessageBox::No);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(asked, 1);
        QCOMPARE(entryNames(pane), QStringList({"a", "b", "c"}));

        answer(QMessageBox::Yes);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(asked, 2);
        QCOMPARE(entryNames(pane), QStringList({"b", "c"}));

        view->setCurrentRow(1);
        answer(QMessageBox::No);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(entryNames(pane), QStringList({"b"}));
        QTest::qWait(0);
        QCOMPARE(asked, 2);
    }

    // Ctrl+Z in the view brings back the entry removed last, in its place
    // and current, also into an empty album; not once its file is gone.
    void undoBringsBackTheRemovedEntry()
    {
        pane = env->makePane();
        for (const char* name : {"a", "b", "c"})
            addNamed(pane, QString::fromLatin1(name));
        pane->model().finishFiles();
        QListWidget* view = pane->getIconView();
        view->setCurrentRow(1);
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(entryNames(pane), QStringList({"a", "c"}));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entryNames(pane), QStringList({"a", "b", "c"}));
        QCOMPARE(view->currentRow(), 1);
        QImage read;
        QCOMPARE(pane->getImageData(&read, 1), 0);

        for (int i = 0; i < 3; ++i) {
            view->setCurrentRow(0);
            QTest::keyClick(view, Qt::Key_Delete);
        }
        QCOMPARE(pane->getImageCount(), 0);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entryNames(pane), QStringList({"c"}));

        const QString file = pane->getImageItem(0)->getFilePath();
        view->setCurrentRow(0);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(QFile::remove(file));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane->getImageCount(), 0);
        QCOMPARE(statusText(),
                 QStringLiteral("c cannot come back: its file is gone from the album"));

        // The album moving to its kept folder takes the chance to undo with it.
        addNamed(pane, QStringLiteral("d"));
        pane->model().finishFiles();
        const QString dFile = pane->getImageItem(0)->getFilePath();
        view->setCurrentRow(0);
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(pane->setKeepAlbum(true));
        QVERIFY(!QFileInfo::exists(dFile));
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane->getImageCount(), 0);
    }

    // A finished file that the host did not render is named after it; the
    // host's own renders keep counting.
    void filesFoundElsewhereAreNamedAfterThemselves()
    {
        pane = env->makePane();
        KvRenderMgr* renders = kvApp->getRenderMgr();
        QVERIFY(renders->announceRender(env->writeImage(QStringLiteral("shotB_v003.png"), 8, 8), -1,
                                        KvRenderMgr::Origin::File));
        QVERIFY(renders->announceRender(env->writeImage(QStringLiteral("r.png"), 8, 8), 20));
        QCOMPARE(entryNames(pane), QStringList({"shotB_v003", "Render 1"}));
    }

    // F2's dialog: as wide as its whole title, OK off for an empty name, and
    // a name another entry has gets " (2)".
    void renameDialog()
    {
        pane = env->makePane();
        addNamed(pane, QStringLiteral("a"));
        addNamed(pane, QStringLiteral("b"));
        QListWidget* view = pane->getIconView();
        view->setCurrentRow(1);
        int titleRoom = 0;
        int width = 0;
        bool okWhenEmpty = true;
        answerModal<QInputDialog>([&](QInputDialog* dialog) {
            titleRoom = kvWindowTitleWidth(dialog);
            width = dialog->width();
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            dialog->setTextValue(QStringLiteral("  "));
            okWhenEmpty = ok->isEnabled();
            dialog->setTextValue(QStringLiteral("a"));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        QTest::keyClick(view, Qt::Key_F2);
        // The title's text and the title bar's buttons, whatever the layout
        // makes of the dialog's own minimum width.
        QVERIFY(titleRoom > 200);
        QVERIFY2(width >= titleRoom,
                 qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(titleRoom)));
        QVERIFY(!okWhenEmpty);
        QCOMPARE(entryNames(pane), QStringList({"a", "a (2)"}));
    }

    // A new entry is scrolled to as it arrives; other changes keep the
    // place the user scrolled to.
    void viewFollowsNewEntries()
    {
        env->storeSetting(QStringLiteral("MaxImages"), 30);
        showPane(QSize(260, 200));
        QListWidget* view = pane->getIconView();
        const auto inView = [view](int row) {
            return view->viewport()->rect().intersects(view->visualItemRect(view->item(row)));
        };
        // Copies coming back rebuild the view again later; each time it is
        // laid out once the turn's changes are done.
        const auto visible = [&](int row) { return QTest::qWaitFor([&] { return inView(row); }); };
        for (int i = 0; i < 12; ++i)
            addNamed(pane, QStringLiteral("e%1").arg(i));
        QVERIFY(visible(11));
        QVERIFY(!inView(0));

        view->verticalScrollBar()->setValue(0);
        pane->model().finishFiles();
        pane->model().setKept(3, true);
        QVERIFY(visible(0));
        QVERIFY(!inView(11));

        kvApp->getRenderMgr()->announceRender(env->writeImage(QStringLiteral("r.png"), 8, 8));
        QVERIFY(visible(12));
    }

    // The selection is a frame round the thumbnail, whose own pixels stay;
    // the pin mark keeps one small size at every icon size, in the pane's
    // view and the editor's strip alike.
    void selectionFrameAndPinMark()
    {
        showPane(QSize(320, 340));
        const QRgb green = 0xFF20C040;
        addNamed(pane, QStringLiteral("g"), green);
        pane->model().finishFiles();
        QListWidget* view = pane->getIconView();
        const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
        const auto isGreen = [green](QRgb c) { return (c & 0xFFFFFF) == (green & 0xFFFFFF); };
        const auto isHighlight = [highlight](QRgb c) {
            return (c & 0xFFFFFF) == (highlight & 0xFFFFFF);
        };

        view->setCurrentRow(-1);
        view->clearSelection();
        const int plainGreen = countPixels(view->viewport(), isGreen);
        const int plainHighlight = countPixels(view->viewport(), isHighlight);
        view->setCurrentRow(0);
        QVERIFY(view->item(0)->isSelected());
        QCOMPARE(countPixels(view->viewport(), isGreen), plainGreen);
        QVERIFY(countPixels(view->viewport(), isHighlight) > plainHighlight + 4 * 80);

        QCOMPARE(countPixels(view->viewport(), isPinRed), 0);
        pane->model().setKept(0, true);
        QList<int> pinPixels;
        for (int size : {48, 91, 200}) {
            pane->model().setIntPreference(KvAlbumIntPref::IconSize, size);
            pane->refresh();
            pinPixels << countPixels(view->viewport(), isPinRed);
        }
        QVERIFY(pinPixels.first() > 0);
        QCOMPARE(pinPixels, QList<int>({pinPixels.first(), pinPixels.first(), pinPixels.first()}));

        KvAlbumStripPanel strip(nullptr);
        strip.showAlbum(*pane, 200);
        QVERIFY(strip.view()->item(0)->data(KvAlbumIconView::KeptRole).toBool());
        QVERIFY(qobject_cast<KvAlbumThumbnailDelegate*>(strip.view()->itemDelegate()));
    }
};

QTEST_MAIN(AlbumAllDayTest)
#include "tst_albumallday.moc"
