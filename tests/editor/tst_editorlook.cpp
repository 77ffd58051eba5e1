// The editor's Look menu: a look saved from settings made through the
// editor's slots, and the copied kvedit command line, give the editor's
// result word for word; a loaded look reaches every control; a look that
// cannot be used is shown and changes nothing.
#include "album/rendalbumpane.h"
#include "editing/editlayer.h"
#include "editing/lookcommand.h"
#include "editing/lookpreset.h"
#include "editing/lookstate.h"
#include "editor/layerresultview.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "kvcore/kvpanemgr.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"
#include "tests/common/noiseimage.h"
#include "tests/common/toolrun.h"
#include "tests/editor/messagecatcher.h"

#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include <vector>

namespace {

// A host with an album of two renders and an editor on it.
struct LookRig
{
    // The order of addImage calls fixes the indexes: entry 0 goes to the Primary and entry 1 to
    // the Secondary. The two differ in size, 23 x 17 and 14 x 20, so the blend has to deal with
    // layers that do not cover each other.
    LookRig()
    {
        pane = new KvRendAlbumPane;
        host.mainWindow()->getPaneMgr()->addPane(pane);
        // A render with alpha and one of another size, both full of detail.
        QImage first = noiseImage(23, 17, 3).convertToFormat(QImage::Format_ARGB32);
        // Alpha grows with the column, from 0 at x = 0 to 22 * 11 = 242 at the last one, so it
        // stays within its eight bits while the colour bits are kept by the mask.
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                first.setPixel(x, y, (first.pixel(x, y) & 0x00FFFFFFu) | ((x * 11u) << 24));
        QImage second = noiseImage(14, 20, 9);
        QString name0 = QStringLiteral("Beauty");
        QString name1 = QStringLiteral("Mask pass");
        pane->addImage(&first, name0);
        pane->addImage(&second, name1);
        editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), -1);
        editor->show();
        editor->imageMenu0Changed(0);
        editor->imageMenu1Changed(1);
    }

    KvEditTextureDlgTest access() { return KvEditTextureDlgTest(*editor); }
    KvLook look() { return lookOfState(access().state()); }
    // The words come back as a vector of their own, so a result taken before a later step can
    // still be compared after it. The call dereferences resultImage, which must be set by then.
    std::vector<QRgb> result() { return pixelWords(*access().state().resultImage); }
    // "Save Look…", "Load Look…", "Copy as kvedit Command".
    void lookCommand(int index)
    {
        // The index is the action's position in the menu: 0 saves, 1 loads, 2 copies. The trigger
        // runs the command at once, so a file dialog's answer has to be prepared before this is
        // called. A failed QVERIFY leaves only this helper; the calling test carries on.
        auto* button = editor->findChild<QPushButton*>(QStringLiteral("cmdLook"));
        QVERIFY(button && button->menu());
        button->menu()->actions().at(index)->trigger();
    }
    QString entryFile(int index) { return pane->entryFile(index); }

    // Members are destroyed in reverse order, so the editor goes before the host whose main window
    // it was given. Keep the host declared first.
    KvTestApp host;
    KvRendAlbumPane* pane = nullptr;
    std::unique_ptr<KvEditTextureDlg> editor;
};

// Every kind of setting on both layers, through the slots the controls drive.
void setUpThroughSlots(KvEditTextureDlg& e, KvEditTextureDlgTest a)
{
    // The layer settings from here to the rotation go to the Primary, the active layer until
    // blend1Changed is called below.
    e.slotColorTypeChanged(ColorHsv);
    e.slotColorChange1(1.35f);
    e.slotColorChange2(0.7f);
    e.slotBrightChange1(1.2f);
    e.slotBrightChange3(0.65f);
    e.levelTypeChanged(LevelRed);
    e.levelMinChanged(0.08f);
    e.levelMidpointChanged(0.42f);
    e.levelMaxChanged(0.93f);
    // The filter is selected first, then its object is fetched by position and cast to the class
    // that carries the strength.
    e.selFilterChanged(a.filterItem(KvFilterSharpen));
    auto* sharpen = qobject_cast<KvImageFilterConvolveBase*>(
        e.getActiveFilterByPos(KvFilterSharpen));
    QVERIFY(sharpen);
    // The strength is set on the filter object itself, past the editor's slots, so
    // filterParmsChanged has to follow to tell the editor that the parameters moved.
    sharpen->setStrengthPreset(KvImageFilterConvolveBase::Custom);
    sharpen->setCustomStrength(0.3f);
    e.filterParmsChanged();
    e.slotRotStepChanged(Rotate90);

    e.blend1Changed(); // the Secondary becomes the active layer
    e.slotBrightChange2(1.4f);
    e.slotFlipDirChanged(FlipHorizontal);
    e.selFilterChanged(a.filterItem(KvFilterConvertToGray));
    auto* gray = qobject_cast<KvImageFilterColorGray*>(
        e.getActiveFilterByPos(KvFilterConvertToGray));
    QVERIFY(gray);
    gray->setGrayMode(KvImageFilterColorGray::Hue);
    e.filterParmsChanged();

    // The blend settings belong to the pair of layers and not to the active one, so it makes no
    // difference that the Secondary is active here.
    e.blendTypeChanged(int(BlendHorizontal));
    e.blendStrengthChanged(0.8f);
    e.blendMinChanged(0.2f);
    e.blendMaxChanged(0.7f);
    e.blendAlignChangedH(BlendFitHorizontal);
    e.blendAlignChangedV(BlendAlignBottom);
}

KvToolRun runKvedit(const QStringList& args)
{
    return runProgram(toolPath("kvedit", KVEDIT_PATH), args);
}

} // namespace

// Every test builds its own host and editor, so no setting carries over from one to the next. The
// clipboard is the process's own and does outlive a rig.
class TestEditorLook : public QObject
{
    Q_OBJECT

private slots:
    void lookAndCommandGiveTheEditorsResult();
    void loadLookReachesEveryControl();
    // Qt Test pairs this with the test of the same name without "_data" and runs that test once
    // for each row added here.
    void refusedLookChangesNothing_data();
    void refusedLookChangesNothing();
    void commandNeedsTheImagesFiles();
    void loadLookWithoutImages();
    void layerLeftOutGoesBackToAsLoaded();
};

void TestEditorLook::lookAndCommandGiveTheEditorsResult()
{
    LookRig rig;
    setUpThroughSlots(*rig.editor, rig.access());
    // Taken before any command runs, this is the one reference that both ways through kvedit are
    // held against.
    const std::vector<QRgb> expected = rig.result();
    // The count is 391 whichever way round the picture lies, so the Primary's quarter turn does
    // not alter it; a result of the Secondary's size would give 280.
    QCOMPARE(int(expected.size()), 23 * 17);

    const QString lookFile = rig.host.filePath("shot.json");
    // The dialog is answered with "shot", without a suffix, while the test looks for "shot.json":
    // saving has to add the suffix itself.
    rig.host.answerImageDialog(rig.host.filePath("shot"));
    rig.lookCommand(0);
    QVERIFY(QFileInfo::exists(lookFile));
    // Cleared first, so that the text read back can only have come from the copy command.
    QGuiApplication::clipboard()->clear();
    rig.lookCommand(2);
    const QString command = QGuiApplication::clipboard()->text();
    // The copied command must carry the settings as options of its own and not lean on a saved
    // look file, and it must name the Secondary because the blend uses it.
    QVERIFY2(command.contains("--look") == false && command.contains("--secondary"),
             qPrintable(command));

    // kvedit with the look, on the album's files.
    const QString viaLook = rig.host.filePath("via-look.png");
    KvToolRun run = runKvedit({"--look", lookFile, "--primary", rig.entryFile(0), "--secondary",
                               rig.entryFile(1), "--output", viaLook});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // PNG stores pixels without loss, so the words can be compared for equality with no tolerance.
    COMPARE_WORDS(pixelWords(QImage(viaLook)), expected);

    // The copied command as a shell runs it; it writes result.png where it runs.
    QProcess shell;
    // The command's output name is relative, so the working folder decides where result.png lands.
    shell.setWorkingDirectory(rig.host.path());
    shell.start("/bin/sh", {"-c", command});
    // The wait is limited to one minute; it also returns false when the shell could not be
    // started.
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    COMPARE_WORDS(pixelWords(QImage(rig.host.filePath("result.png"))), expected);
}

void TestEditorLook::loadLookReachesEveryControl()
{
    LookRig rig;
    KvLook look;
    // The Secondary is made active, and the two layers get different values, such as a first
    // brightness of 0.55 against 1.0, so a control filled from the wrong layer shows up below.
    look.activeLayer = SecondaryLayer;
    KvLookLayer& p = look.primary.emplace();
    p.settings.bright.values = KvVec3(0.55f, 1.0f, 1.0f);
    p.settings.filterPos = KvFilterBlur;
    p.filter.strengthPreset = KvImageFilterConvolveBase::High;
    KvLookLayer& s = look.secondary.emplace();
    s.settings.color.type = ColorHsv;
    // The first value has more digits than a rounded text would keep. The comparison of whole
    // looks below therefore also checks that floats survive the way through the file and the
    // editor.
    s.settings.color.values = KvVec3(0.123456789f, 2.5f, 1.0f);
    s.settings.bright.values = KvVec3(1.0f, 0.3f, 2.2f);
    s.settings.levels.type = LevelSaturation;
    s.settings.levels.min = 0.15f;
    s.settings.levels.mid = 0.333f;
    s.settings.levels.max = 0.8f;
    s.settings.filterPos = KvFilterEmboss;
    s.filter.strengthPreset = KvImageFilterConvolveBase::Custom;
    s.filter.customStrength = 0.45f;
    s.settings.orientation.flipDir = FlipVertical;
    s.settings.orientation.rotStep = Rotate270;
    look.blend.type = BlendVertical;
    look.blend.strength = 0.6f;
    look.blend.start = 0.35f;
    look.blend.end = 0.9f;
    look.blend.alignH = BlendAlignRight;
    look.blend.alignV = BlendAlignVCenter;
    const QString file = rig.host.filePath("in.json");
    QString error;
    QVERIFY(writeLookFile(file, look, error));

    rig.host.answerImageDialog(file);
    // One refresh for the whole look, not one per control.
    auto* results = rig.editor->findChild<KvLayerResultView*>(QStringLiteral("resultsScrollView"));
    // The spy has to be connected before the load. It counts the result view's zoomChanged signals
    // as a stand for refreshes, so one refresh per changed control would push the count above 1.
    QSignalSpy displays(results, &KvImageView::zoomChanged);
    rig.lookCommand(1);
    QCOMPARE(displays.count(), 1);
    QVERIFY(rig.look() == look);

    // The controls show the active Secondary and the blend.
    KvEditTextureDlgTest a = rig.access();
    // From here the widgets themselves are read. The comparison above covers only the stored
    // state, which could be right while a control still shows an old value.
    QCOMPARE(a.imageSourceGroup()->checkedId(), int(SecondaryLayer));
    QCOMPARE(a.colorTypeGroup()->checkedId(), int(ColorHsv));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(a.colorSlider(i)->getValue(), s.settings.color.values[i]);
        QCOMPARE(a.brightSlider(i)->getValue(), s.settings.bright.values[i]);
    }
    QCOMPARE(a.levelSlider(0)->getValue(), 0.15f);
    QCOMPARE(a.levelSlider(1)->getValue(), 0.333f);
    QCOMPARE(a.levelSlider(2)->getValue(), 0.8f);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.levelTypeMenu())->text(), QString("Saturation"));
    QCOMPARE(a.flipGroup()->checkedId(), int(FlipVertical));
    QCOMPARE(a.rotateGroup()->checkedId(), int(Rotate270));
    QCOMPARE(a.filterListView()->currentItem(), a.filterItem(KvFilterEmboss));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.blendTypeMenu())->text(), QString("Vertical"));
    QCOMPARE(a.blendSlider(0)->getValue(), 0.6f);
    QCOMPARE(a.blendSlider(1)->getValue(), 0.35f);
    QCOMPARE(a.blendSlider(2)->getValue(), 0.9f);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.blendAlignHMenu())->text(), QString("Align Right"));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.blendAlignVMenu())->text(),
             QString("Center Vertical"));

    // Switching to the Primary shows its own settings, and the result is kvedit's.
    const std::vector<QRgb> shown = rig.result();
    // The shown result was taken before this switch, while the look's own active layer was still
    // in force, which is the state kvedit is given in the file.
    rig.editor->blend0Changed();
    QCOMPARE(a.brightSlider(0)->getValue(), 0.55f);
    QCOMPARE(a.filterListView()->currentItem(), a.filterItem(KvFilterBlur));
    // Only the primary part is compared, since the switch has changed the active layer and the
    // whole look no longer equals the loaded one.
    QVERIFY(rig.look().primary == look.primary);
    const KvToolRun run = runKvedit({"--look", file, "--primary", rig.entryFile(0), "--secondary",
                                     rig.entryFile(1), "--output", rig.host.filePath("k.png")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    COMPARE_WORDS(pixelWords(QImage(rig.host.filePath("k.png"))), shown);
}

// Each row pairs a file's content with a piece of the message it must raise. The rows cover
// different stages: parsing, key names, value ranges and the format version.
void TestEditorLook::refusedLookChangesNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad JSON") << QByteArray("{\"format\": \"render-editor-look\", \"version\": 1,")
                              << "not valid JSON";
    QTest::newRow("unknown key") << QByteArray(
        R"({"format": "render-editor-look", "version": 1, "primary": {"hue": 2}})")
                                 << "unknown key 'primary.hue'";
    // 1.01 lies just past the upper end, so a check that is only roughly right would let it
    // through.
    QTest::newRow("out of range") << QByteArray(R"({"format": "render-editor-look", "version": 1,
                         "blend": {"type": "add", "strength": 1.01}})")
                                  << "'blend.strength' must be a number from 0 to 1";
    QTest::newRow("wrong version")
        << QByteArray(R"({"format": "render-editor-look", "version": 0})")
        << "version 0 is not known here";
}

void TestEditorLook::refusedLookChangesNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    LookRig rig;
    // Both settings are moved off their defaults first. Otherwise a refused look that reset the
    // editor would leave it looking unchanged.
    rig.editor->slotBrightChange1(1.7f);
    // The menu's action is triggered here and not the slot, so the button's text follows the
    // choice; the last check of this test reads it.
    rig.access().blendTypeMenu()->actionForId(BlendMultiply)->trigger();
    const KvLook before = rig.look();
    const std::vector<QRgb> shown = rig.result();
    const QString file = rig.host.filePath("bad.json");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();

    // The catcher must exist before the load, as it collects the message shown while the command
    // runs.
    MessageCatcher catcher;
    rig.host.answerImageDialog(file);
    rig.lookCommand(1);
    QCOMPARE(catcher.seen.size(), 1);
    // The message has to start with the command's name and the file's path; the row's text may
    // stand anywhere after that.
    QVERIFY2(catcher.seen[0].startsWith(QStringLiteral("Load Look: '%1': ").arg(file))
                 && catcher.seen[0].contains(message),
             qPrintable(catcher.seen[0]));
    QVERIFY(rig.look() == before);
    COMPARE_WORDS(rig.result(), shown);
    QCOMPARE(KvEditTextureDlgTest::buttonOf(rig.access().blendTypeMenu())->text(),
             QString("Multiply"));
}

void TestEditorLook::commandNeedsTheImagesFiles()
{
    KvTestApp host;
    KvEditTextureDlg editor(host.mainWindow(), -1);
    MessageCatcher catcher;
    // A marker text: if it is still there at the end, the refused command did not touch the
    // clipboard.
    QGuiApplication::clipboard()->setText("before");
    auto* button = editor.findChild<QPushButton*>(QStringLiteral("cmdLook"));
    button->menu()->actions().at(2)->trigger();
    QCOMPARE(catcher.seen, QStringList{"Copy as kvedit Command: There is no Primary image."});
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
}

void TestEditorLook::loadLookWithoutImages()
{
    // A look belongs to no image: an editor without any takes it all the same.
    KvTestApp host;
    KvEditTextureDlg editor(host.mainWindow(), -1);
    KvLook look;
    // Each layer and the blend get one setting, so all three parts of the look can be seen to
    // arrive.
    look.primary.emplace().settings.filterPos = KvFilterEmboss;
    look.secondary.emplace().settings.levels.type = LevelBlue;
    look.blend.type = BlendAdd;
    QString error;
    const QString file = host.filePath("empty.json");
    QVERIFY(writeLookFile(file, look, error));
    host.answerImageDialog(file);
    editor.findChild<QPushButton*>(QStringLiteral("cmdLook"))->menu()->actions().at(1)->trigger();
    KvEditTextureDlgTest a(editor);
    QCOMPARE(a.primary().filterPos(), int(KvFilterEmboss));
    QCOMPARE(a.secondary().levelType(), int(LevelBlue));
    QCOMPARE(KvEditTextureDlgTest::buttonOf(a.blendTypeMenu())->text(), QString("Add"));
    // The settings are held although there is nothing to compose: the result stays a null image.
    QVERIFY(a.state().resultImage->isNull());
}

void TestEditorLook::layerLeftOutGoesBackToAsLoaded()
{
    // Touched since it came in, the Primary is shown through its chain; a
    // look without it shows it as loaded again, still named by its file.
    LookRig rig;
    rig.editor->slotBrightChange1(1.5f);
    KvLook look;
    // Neither layer is filled in, so the file holds no settings for them, and with no blend the
    // active layer is shown alone.
    look.blend.type = BlendNone;
    const QString file = rig.host.filePath("plain.json");
    QString error;
    QVERIFY(writeLookFile(file, look, error));
    rig.host.answerImageDialog(file);
    rig.lookCommand(1);
    QVERIFY(rig.access().primary().isShownAsLoaded());
    // Compared with the entry's file, since the brightness of 1.5 must leave no trace in the
    // pixels.
    COMPARE_WORDS(rig.result(), pixelWords(QImage(rig.entryFile(0))));

    rig.lookCommand(2);
    const QString command = QGuiApplication::clipboard()->text();
    QVERIFY2(command.contains(shellQuoted(rig.entryFile(0))), qPrintable(command));
    QProcess shell;
    shell.setWorkingDirectory(rig.host.path());
    shell.start("/bin/sh", {"-c", command});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 0);
    // With no settings left on the layer, kvedit's output has to match the picture the editor
    // shows, which was just found equal to the entry's file.
    COMPARE_WORDS(pixelWords(QImage(rig.host.filePath("result.png"))), rig.result());
}

// The test class is declared in this source file and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestEditorLook)
#include "tst_editorlook.moc"
