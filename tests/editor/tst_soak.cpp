// A random walk of a Render Editor and the album pane from a fixed seed:
// sliders, menus, tabs, swaps, loads, captures, removals, zooms, Compare
// choices, pastes and File Open of good and bad files. After every step the
// suppression counter is back to 0, the busy cursor is cleared, the result
// is the Primary's size, every entry's file exists and no file lies in the
// temporary folder outside the album folder. KV_SOAK_STEPS=N walks N steps
// (300 by default), KV_SOAK_SEED=S starts from another seed.
#include "album/albummodel.h"
#include "album/rendalbumimageitem.h"
#include "album/rendalbumpane.h"
#include "editing/editlayer.h"
#include "kvcore/kvpanemgr.h"
#include "kvcore/kvrendermgr.h"
#include "tests/common/claimedsizeimages.h"
#include "tests/common/editoraccess.h"
#include "tests/common/kvtestfixture.h"
#include "tests/common/noiseimage.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QMessageBox>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Drives one editor and one album pane through randomly picked steps and checks their shared state
// after every step. The files come first, then the pane, the editor and its accessor, and last the
// step table, whose lambdas keep the editor's raw pointer and read the pane and the file lists
// when they run. One generator supplies both the choice of a step and that step's arguments, so
// adding a draw or a step shifts all that follows for a given seed. The first text that
// brokenInvariant() returns ends the walk and is reported with the seed and the latest step names.
int envNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // Unset, unparsable, zero and negative values all give the fallback, so KV_SOAK_STEPS=0 still
    // walks 300 steps.
    return ok && value > 0 ? value : fallback;
}

// The name goes into the failure trail, and the walk also compares it with "paste", so renaming
// that step means changing the comparison too.
struct Step
{
    const char* name;
    std::function<void()> run;
};

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void randomWalkKeepsTheInvariants();

private:
    void makeFiles();
    std::vector<Step> steps();
    QString brokenInvariant() const;

    // Declared before the editor and its accessor because members are destroyed in reverse order:
    // when a failed check leaves the test early, the accessor goes first, then the editor, then
    // the application.
    std::unique_ptr<KvTestApp> app;
    // Does not own the pane; it turns null once the pane is deleted, which the entry count in
    // steps() allows for.
    QPointer<KvRendAlbumPane> pane;
    std::unique_ptr<KvEditTextureDlg> editor;
    std::unique_ptr<KvEditTextureDlgTest> access;
    QRandomGenerator random;
    QStringList goodFiles;
    QStringList badFiles;
    // The pasted image stays shown until the next composition replaces it.
    qint64 pastedKey = 0;
};

// Needs app, whose folder receives the files, and must run before any step draws from the two
// lists.
void SoakTest::makeFiles()
{
    // No two widths and no two heights are equal, so a result that takes the other layer's size
    // shows up in the size check.
    const QList<QSize> sizes{{40, 30}, {64, 48}, {30, 50}, {16, 16}, {3, 2}};
    for (int i = 0; i < sizes.size(); ++i) {
        const QString file = app->filePath(QStringLiteral("render-%1.png").arg(i));
        QVERIFY(noiseImage(sizes[i].width(), sizes[i].height(), quint32(i)).save(file));
        goodFiles << file;
    }
    const auto writeBytes = [this](const QString& name, const QByteArray& bytes) {
        QFile file(app->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile closes and flushes its bytes when the lambda returns, before a step can open
        // the path.
        badFiles << file.fileName();
    };
    writeBytes(QStringLiteral("notes.png"), "not an image\n");
    // The first 200 bytes still hold the PNG signature and header, so this file fails later in
    // reading than the plain text in notes.png.
    writeBytes(QStringLiteral("cut.png"), claimed::encoded(noiseImage(40, 40), "png").left(200));
    // At four bytes a pixel, 60000 x 60000 would take 14.4 billion bytes, from a file that is
    // itself small.
    writeBytes(QStringLiteral("huge.png"), claimed::png(60000, 60000));
    writeBytes(QStringLiteral("huge.jpg"), claimed::jpeg(60000, 60000));
    const QString fifo = app->filePath(QStringLiteral("pipe.png"));
    // Nothing here opens the pipe for writing, so a reader that opened it in the ordinary blocking
    // way would hang the walk.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    badFiles << fifo << app->path() << app->filePath(QStringLiteral("missing.png"));
}

// The table outlives this call, so its lambdas copy the helpers and the editor pointer by value.
// They must not run after the editor is reset.
std::vector<Step> SoakTest::steps()
{
    // bounded() excludes its limit, so the draw is 0 to 1000 and both ends, 0.0 and 1.0, can come
    // up; factor reaches 3.0 in the same way.
    const auto unit = [this] { return float(random.bounded(1001)) / 1000.0f; };
    const auto factor = [this] { return float(random.bounded(3001)) / 1000.0f; };
    // Gives 0 to n - 1, and 0 without a draw when n is 0. That 0 is no valid index into an empty
    // album, hence the entries() > 0 tests in the steps below.
    const auto pick = [this](int n) { return n > 0 ? int(random.bounded(n)) : 0; };
    const auto entries = [this] { return pane ? pane->getImageCount() : 0; };
    KvEditTextureDlg* e = editor.get();
    return {
        {"colour slider",
         [=] {
             const int which = pick(3);
             const float v = factor();
             which == 0       ? e->slotColorChange1(v)
                 : which == 1 ? e->slotColorChange2(v)
                              : e->slotColorChange3(v);
         }},
        {"colour type", [=] { e->slotColorTypeChanged(pick(2)); }},
        {"brightness slider",
         [=] {
             const int which = pick(3);
             const float v = factor();
             which == 0       ? e->slotBrightChange1(v)
                 : which == 1 ? e->slotBrightChange2(v)
                              : e->slotBrightChange3(v);
         }},
        {"levels type", [=] { e->levelTypeChanged(pick(10)); }},
        {"levels slider",
         [=] {
             const int which = pick(3);
             const float v = unit();
             which == 0       ? e->levelMinChanged(v)
                 : which == 1 ? e->levelMaxChanged(v)
                              : e->levelMidpointChanged(v);
         }},
        {"flip", [=] { e->slotFlipDirChanged(pick(3)); }},
        {"rotate", [=] { e->slotRotStepChanged(pick(4)); }},
        {"filter",
         [=] {
             // Selects in the first tree that has top-level items and stops there, so one step
             // makes at most one selection.
             for (QTreeWidget* list : e->findChildren<QTreeWidget*>()) {
                 if (list->topLevelItemCount() > 0) {
                     list->setCurrentItem(list->topLevelItem(pick(list->topLevelItemCount())));
                     return;
                 }
             }
         }},
        {"blend type", [=] { e->blendTypeChanged(pick(8)); }},
        {"blend slider",
         [=] {
             const int which = pick(3);
             const float v = unit();
             which == 0       ? e->blendStrengthChanged(v)
                 : which == 1 ? e->blendMinChanged(v)
                              : e->blendMaxChanged(v);
         }},
        {"blend align",
         [=] {
             // 224 is 32 + 64 + 128, the other three vertical values together, and 31 is all the
             // bits below 32, so horizontal and vertical values share no bit.
             static const int horizontal[] = {1, 4, 2, 31};
             static const int vertical[] = {32, 128, 64, 224};
             pick(2) ? e->blendAlignChangedH(horizontal[pick(4)])
                     : e->blendAlignChangedV(vertical[pick(4)]);
         }},
        {"swap layers", [=] { e->blendChannelsSwap(); }},
        {"active layer",
         [=] {
             const QString name = pick(2) ? QStringLiteral("Secondary") : QStringLiteral("Primary");
             // The list is a snapshot of pointers that the click may leave dangling, so the loop
             // has to return straight after it.
             for (QRadioButton* radio : e->findChildren<QRadioButton*>()) {
                 if (radio->text() == name) {
                     radio->click(); // may rebuild other panels' buttons
                     return;
                 }
             }
         }},
        {"adjust tab",
         [=] { access->adjustTabs()->setCurrentIndex(pick(access->adjustTabs()->count())); }},
        {"view tab",
         [=] { access->viewTabs()->setCurrentIndex(pick(access->viewTabs()->count())); }},
        {"load primary",
         [=] {
             if (entries() > 0)
                 e->imageMenu0Changed(pick(entries()));
         }},
        {"load secondary",
         [=] {
             if (entries() > 0)
                 e->imageMenu1Changed(pick(entries()));
         }},
        {"capture",
         [=] { kvApp->getRenderMgr()->announceRender(goodFiles[pick(goodFiles.size())]); }},
        {"remove entry",
         [=] {
             // The entry removed may be one that a layer was loaded from; the step does not steer
             // clear of it.
             if (entries() > 0)
                 pane->editRemoveImage(pick(entries()));
         }},
        {"result to album", [=] { e->saveToAlbum(); }},
        {"zoom",
         [=] {
             const int which = pick(3);
             which == 0 ? e->zoomIn() : which == 1 ? e->zoomOut() : e->zoomToFit();
         }},
        {"compare choice",
         [=] {
             // The range follows the album: ids 0 to 2 when it is empty, 0 to 7 with five entries.
             const int id = pick(3 + entries());
             pick(2) ? e->compareMenu0Changed(id) : e->compareMenu1Changed(id);
         }},
        {"compare type", [=] { e->compareTypeChanged(pick(4)); }},
        {"compare slider", [=] { e->compareSliderChanged(unit()); }},
        {"compare swap", [=] { e->compareSourceSwap(); }},
        {"paste",
         [=] {
             // Sizes run from 1 x 1 to 90 x 70, so a pasted picture seldom matches a layer's size.
             QApplication::clipboard()->setImage(
                 noiseImage(1 + pick(90), 1 + pick(70), quint32(pick(1000))));
             e->editPasteFromClipboard();
         }},
        {"open a good file",
         [=] {
             // The answer is set before the call because fileOpen() takes no path and asks for one
             // through the dialog.
             app->answerImageDialog(goodFiles[pick(goodFiles.size())]);
             e->fileOpen();
         }},
        {"open a bad file",
         [=] {
             app->answerImageDialog(badFiles[pick(badFiles.size())]);
             e->fileOpen();
         }},
        {"reset tab", [=] { e->resetTabValues(); }},
        {"reset all", [=] { e->resetAll(); }},
    };
}

// Returns the first broken rule as text, or an empty string. Though const, it has an effect on the
// walk: finishFiles() completes pending copies after every step that passes the earlier checks.
QString SoakTest::brokenInvariant() const
{
    const KvEditorState& state = access->state();
    if (state.suppressUpdates != 0)
        return QStringLiteral("the suppression counter is %1").arg(state.suppressUpdates);
    if (KvApp::busyCursorDepth() != 0)
        return QStringLiteral("the busy cursor is set %1 times").arg(KvApp::busyCursorDepth());
    // Blends are the Primary's size; blend None shows the active layer alone.
    // Where a layer the result needs is empty, the view keeps its last picture.
    const auto has = [](const KvEditLayer& layer) {
        // A layer counts as empty both when it has no adjusted image and when that image is null.
        return layer.adjustedImage() && !layer.adjustedImage()->isNull();
    };
    const bool alone = state.blend.type == 0;
    // With a 40 x 30 Primary and a 64 x 48 Secondary, blend None with layer 1 active expects 64 x
    // 48; any other blend type expects 40 x 30.
    const KvEditLayer& shown = alone && state.activeLayer == 1 ? *state.secondaryLayer
                                                               : *state.primaryLayer;
    const bool composed = alone ? has(shown)
                                : has(*state.primaryLayer) && has(*state.secondaryLayer);
    // The cache key tells whether the result is still the very picture seen after the paste, which
    // need not have a layer's size. A newly composed image has another key and is measured again.
    const bool pasted = state.resultImage && state.resultImage->cacheKey() == pastedKey;
    if (composed && !pasted) {
        // A missing result counts as -1 x -1, so it fails the comparison when the layers it needs
        // are filled.
        const QSize result = state.resultImage ? state.resultImage->size() : QSize();
        const QSize expected = shown.adjustedImage()->size();
        if (result != expected)
            return QStringLiteral("the result is %1 x %2, the %3 %4 x %5")
                .arg(result.width())
                .arg(result.height())
                .arg(&shown == state.secondaryLayer.get() ? QStringLiteral("Secondary")
                                                          : QStringLiteral("Primary"))
                .arg(expected.width())
                .arg(expected.height());
    }
    QSet<QString> entryFiles;
    for (int i = 0; i < pane->getImageCount(); ++i) {
        const QString file = pane->getImageItem(i)->getFilePath();
        // Asked before finishFiles(), so an entry whose copy is still pending must already name an
        // existing file.
        if (!QFileInfo::exists(file))
            return QStringLiteral("the file of entry %1 is gone: %2").arg(i).arg(file);
        // Both sides of the later lookup use canonical paths, so a temporary folder reached
        // through a symbolic link still matches.
        entryFiles.insert(QFileInfo(file).canonicalFilePath());
    }
    // Nothing in the temporary folder but the entries' own files, once the
    // copies on their way are written.
    pane->model().finishFiles();
    // Hidden and System bring in dot files, pipes and dangling links, which a plain file listing
    // would pass over.
    QDirIterator it(kvApp->getTempPath(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QFileInfo(it.next()).canonicalFilePath();
        if (!entryFiles.contains(file))
            return QStringLiteral("a file outside the album's entries: %1").arg(file);
    }
    return QString();
}

void SoakTest::randomWalkKeepsTheInvariants()
{
    const int stepCount = envNumber("KV_SOAK_STEPS", 300);
    const quint32 seed = quint32(envNumber("KV_SOAK_SEED", 19));
    random.seed(seed);
    app = std::make_unique<KvTestApp>();
    makeFiles();
    pane = new KvRendAlbumPane;
    kvApp->getInterface()->getPaneMgr()->addPane(pane);
    // Announced once the pane is in place and before the editor is built, so the walk does not
    // start from an empty album.
    for (int i = 0; i < 3; ++i)
        kvApp->getRenderMgr()->announceRender(goodFiles[i]);
    editor = std::make_unique<KvEditTextureDlg>(kvApp->getInterface(), -1);
    access = std::make_unique<KvEditTextureDlgTest>(*editor);
    editor->imageMenu0Changed(0);

    // Whatever message box a step raises is answered at once.
    QTimer closer;
    closer.setInterval(5);
    // A modal box runs its own event loop inside the step, and the timer fires there. The cast
    // gives null when no modal widget is up or it is not a message box.
    connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start();

    const std::vector<Step> walk = steps();
    QStringList trail;
    for (int n = 0; n < stepCount; ++n) {
        const Step& step = walk[random.bounded(quint32(walk.size()))];
        trail << QString::fromLatin1(step.name);
        // Keeps the last eight names, the current step included.
        if (trail.size() > 8)
            trail.removeFirst();
        step.run();
        if (QByteArray(step.name) == "paste" && access->state().resultImage)
            pastedKey = access->state().resultImage->cacheKey();
        const QString broken = brokenInvariant();
        QVERIFY2(broken.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, step %2 (%3): %4")
                                .arg(seed)
                                .arg(n)
                                .arg(trail.join(QLatin1String(" > ")))
                                .arg(broken)));
    }
    closer.stop();
    // The accessor refers to the editor and goes first; the pane is deleted by hand while the
    // application still exists.
    access.reset();
    editor.reset();
    delete pane.data();
    app.reset();
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
