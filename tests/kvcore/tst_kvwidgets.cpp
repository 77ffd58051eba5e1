// The host core's widgets: sliders, style, dialog frame, tab widget and the
// What's This action.
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvbasicdialog.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvstyle.h"
#include "kvcore/kvwhatsthisaction.h"
#include "tests/common/kvtestfixture.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QtTest>

namespace {

// Geometry swapped around: the text on the left, the bar on the right.
class SwappedSlider : public KvFloatSlider
{
public:
    using KvFloatSlider::KvFloatSlider;
    QRect barRect() const { return calcSliderRect(); }
    QRect textRect() const { return calcTextRect(); }
    // The qualified call bypasses the override below and gives the place the base class would
    // choose, so a test can show that nothing is drawn there.
    QRect baseBarRect() const { return KvSlider::calcSliderRect(); }

protected:
    QRect calcSliderRect() const override
    {
        // QRect built from two points includes both, so the bar is 101 pixels wide: in a slider
        // 300 wide it covers columns 199 to 299, while the text keeps columns 0 to 59.
        return QRect(QPoint(width() - 101, 2), QPoint(width() - 1, height() - 3));
    }
    QRect calcTextRect() const override { return QRect(QPoint(0, 2), QPoint(59, height() - 3)); }
};

// Exposes the base geometry of a plain slider.
class OpenSlider : public KvIntSlider
{
public:
    using KvIntSlider::KvIntSlider;
    QRect barRect() const { return calcSliderRect(); }
    QRect textRect() const { return calcTextRect(); }
    QRect labelRect() const { return calcLabelRect(); }
    QSize minSize() const { return calcMinSize(); }
};

// Clicks and grabs need a slider that is laid out and on screen, so this waits for the window to
// be exposed. A failed QVERIFY returns from this helper only; the calling test goes on, though it
// is marked as failed.
void showSlider(QWidget* slider, int width = 240)
{
    slider->resize(width, 22);
    slider->show();
    QVERIFY(QTest::qWaitForWindowExposed(slider));
}

// Clicks the middle of the given rectangle and looks for the edit box among the slider's children.
// Null means that no editor opened, which is the expected result for a slider whose text is not
// editable, so callers have to check it before use.
QLineEdit* openEditor(KvSlider* slider, const QRect& textRect)
{
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, textRect.center());
    return slider->findChild<QLineEdit*>();
}

// QTest::mouseMove does not reach offscreen widgets with the button held.
void dragTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// QIcon has no comparison of its own, so both are drawn at 32 x 32 and compared pixel by pixel.
// Two null icons count as the same, so a test has to rule out null before it relies on a match.
bool same(const QIcon& a, const QIcon& b)
{
    return a.pixmap(32, 32).toImage() == b.pixmap(32, 32).toImage();
}

} // namespace

class TestKvWidgets : public QObject
{
    Q_OBJECT

private slots:
    void sliderClamping();
    void sliderText_data();
    void sliderText();
    void sliderTypedValues_data();
    void sliderTypedValues();
    void sliderTypingCancelled();
    void sliderDragAndClick();
    void sliderKeysStep();
    void sliderValueChanged();
    void sliderLayout();
    void sliderSubclassGeometry();

    void styleMetricsAndIcons();
    void basicDialogButtons();
    void tabWidgetReportsPage();
    void whatsThisActionEntersMode();
};

// ---- sliders --------------------------------------------------------------

void TestKvWidgets::sliderClamping()
{
    KvIntSlider slider(nullptr, "Icon pixel size:");
    slider.setMinMax(24, 400);
    slider.setValue(1000); // not clamped yet: kept
    QCOMPARE(slider.getValue(), 1000);
    QSignalSpy changed(&slider, &KvIntSlider::valueChanged);
    slider.setClamped(true); // clamps what it holds, and says so
    QCOMPARE(slider.getValue(), 400);
    QCOMPARE(changed.count(), 1);
    slider.setValue(0);
    QCOMPARE(slider.getValue(), 24);
    // The lowest int, written as a sum because 2147483648 does not fit an int before the minus is
    // applied. Clamping has to compare it with the bounds without an overflow on the way.
    slider.setValue(-2147483647 - 1);
    QCOMPARE(slider.getValue(), 24);
    slider.setMinMax(100, 50); // reversed bounds are put in order, value follows
    QCOMPARE(slider.getMin(), 50);
    QCOMPARE(slider.getMax(), 100);
    // The value was 24, below the new range, so it is raised to the nearest bound.
    QCOMPARE(slider.getValue(), 50);

    KvFloatSlider percent;
    percent.setMinMax(0.0f, 1.0f);
    percent.setClamped(true);
    percent.setValue(1.5f);
    QCOMPARE(percent.getValue(), 1.0f);
    // NaN compares false with both bounds, so a clamp made of comparisons alone could let it
    // through and leave the slider without a usable position.
    percent.setValue(std::numeric_limits<float>::quiet_NaN()); // ignored
    QCOMPARE(percent.getValue(), 1.0f);
}

void TestKvWidgets::sliderText_data()
{
    QTest::addColumn<bool>("percent");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("100%") << true << 1.0f << "100%";
    QTest::newRow("50%") << true << 0.5f << "50%";
    // 0.3f is slightly more than 0.3, so the percentage has to be rounded before it is printed;
    // the next row shows that a real fraction survives that rounding.
    QTest::newRow("0.3 as 30%") << true << 0.3f << "30%";
    QTest::newRow("fraction of a percent") << true << 0.125f << "12.5%";
    QTest::newRow("0%") << true << 0.0f << "0%";
    QTest::newRow("below zero") << true << -0.25f << "-25%";
    QTest::newRow("plain half") << false << 0.5f << "0.5";
    QTest::newRow("plain one") << false << 1.0f << "1";
    // At most three decimals are printed, and trailing zeros are dropped, as the two rows before
    // this one show.
    QTest::newRow("plain three decimals") << false << 0.1234f << "0.123";
}

void TestKvWidgets::sliderText()
{
    QFETCH(bool, percent);
    QFETCH(float, value);
    QFETCH(QString, text);
    KvFloatSlider slider;
    slider.setMinMax(-1.0f, 2.0f);
    slider.setDisplayAsPercent(percent);
    slider.setValue(value);
    QCOMPARE(slider.getText(), text);
}

void TestKvWidgets::sliderTypedValues_data()
{
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("expected");
    QTest::newRow("percent") << true << "75" << 0.75f;
    QTest::newRow("percent with sign") << true << "20%" << 0.2f;
    // 150 is read as a percentage first, giving 1.5, and only then held to the range. Clamping the
    // typed number before dividing it would end at 0.01.
    QTest::newRow("percent clamped") << true << "150" << 1.0f;
    QTest::newRow("plain") << false << "0.25" << 0.25f;
    QTest::newRow("plain clamped below") << false << "-3" << 0.0f;
    // The slider starts at 0.5, so an entry that is refused shows up as 0.5 and not as either end
    // of the range.
    QTest::newRow("not a number keeps the value") << true << "abc" << 0.5f;
    QTest::newRow("empty keeps the value") << true << "" << 0.5f;
    // Qt reads this text as a valid float, so a check that the text parses is not enough. Merely
    // clamped, it would end at 1.0.
    QTest::newRow("infinity keeps the value") << false << "inf" << 0.5f;
}

void TestKvWidgets::sliderTypedValues()
{
    QFETCH(bool, percent);
    QFETCH(QString, typed);
    QFETCH(float, expected);
    KvFloatSlider slider;
    slider.setTextEditable(true);
    slider.setMinMax(0.0f, 1.0f);
    slider.setValue(0.5f);
    slider.setClamped(true);
    slider.setDisplayAsPercent(percent);
    showSlider(&slider);

    // The text sits at the right end of the slider. In a width of 240 this small square has its
    // centre at (224, 9), well inside the text's place, so the test needs no access to the
    // protected geometry.
    QLineEdit* editor = openEditor(&slider, QRect(QPoint(slider.width() - 20, 5), QSize(10, 10)));
    QVERIFY(editor);
    QVERIFY(slider.isEditing());
    QCOMPARE(editor->text(), percent ? QStringLiteral("50%") : QStringLiteral("0.5"));
    // Typing goes in at the cursor, so the text the editor opened with has to be selected for the
    // first key to replace it.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(slider.getValue(), expected);
    QVERIFY(!slider.isEditing());
}

void TestKvWidgets::sliderTypingCancelled()
{
    KvIntSlider slider;
    slider.setMinMax(0, 30);
    slider.setValue(10);
    showSlider(&slider);
    // Not editable: clicking the text opens nothing.
    QVERIFY(!openEditor(&slider, QRect(QPoint(slider.width() - 20, 5), QSize(10, 10))));

    slider.setTextEditable(true);
    QLineEdit* editor = openEditor(&slider, QRect(QPoint(slider.width() - 20, 5), QSize(10, 10)));
    QVERIFY(editor);
    editor->selectAll();
    // 25 is within the range and differs from 10, so it would show in the value if Escape accepted
    // the entry.
    QTest::keyClicks(editor, "25");
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(slider.getValue(), 10);
    QVERIFY(!slider.isEditing());
}

void TestKvWidgets::sliderDragAndClick()
{
    OpenSlider slider;
    slider.setMinMax(0, 10000);
    slider.setSensitivity(100);
    slider.setClamped(true);
    slider.setValue(2000);
    showSlider(&slider);
    const QRect bar = slider.barRect();
    const QPoint start = bar.center();

    // A drag moves by the sensitivity per pixel, wherever it started.
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, start);
    // The press alone must not move the value, although the bar's centre stands for about 5000.
    // Seven pixels at 100 each add 700 to the 2000 held at the press; three pixels left of the
    // start give 1700.
    dragTo(&slider, start + QPoint(7, 0));
    QCOMPARE(slider.getValue(), 2700);
    dragTo(&slider, start + QPoint(-3, 0));
    QCOMPARE(slider.getValue(), 1700);
    // Unclamped, this would be 2000 - 500 * 100 = -48000.
    dragTo(&slider, start + QPoint(-500, 0)); // within the range
    QCOMPARE(slider.getValue(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, start + QPoint(-500, 0));
    QCOMPARE(slider.getValue(), 0);

    // A click without a drag jumps to the place clicked.
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar.right(), bar.center().y()));
    QCOMPARE(slider.getValue(), 10000);
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar.left(), bar.center().y()));
    QCOMPARE(slider.getValue(), 0);
}

void TestKvWidgets::sliderKeysStep()
{
    KvIntSlider slider;
    slider.setMinMax(0, 30);
    slider.setValue(0);
    showSlider(&slider);
    QSignalSpy changed(&slider, &KvIntSlider::valueChanged);
    // Clamping is off by default and is not turned on here, yet the keys stop at the ends of the
    // range. A step that changes nothing sends no signal either.
    QTest::keyClick(&slider, Qt::Key_Left); // already at the minimum
    QCOMPARE(slider.getValue(), 0);
    QCOMPARE(changed.count(), 0);
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Up);
    QCOMPARE(slider.getValue(), 2);
    // A page is ten single steps: 2 becomes 12.
    QTest::keyClick(&slider, Qt::Key_PageUp);
    QCOMPARE(slider.getValue(), 12);
    QTest::keyClick(&slider, Qt::Key_End);
    QCOMPARE(slider.getValue(), 30);
    QTest::keyClick(&slider, Qt::Key_Down);
    QCOMPARE(slider.getValue(), 29);

    // The wheel steps once a notch; a touchpad's small turns add up to one.
    const auto wheel = [&slider](int delta) {
        QWheelEvent turn(QPointF(5, 5), QPointF(slider.mapToGlobal(QPoint(5, 5))), QPoint(),
                         QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &turn);
    };
    wheel(120);
    QCOMPARE(slider.getValue(), 30);
    wheel(-120);
    QCOMPARE(slider.getValue(), 29);
    // Two turns of 40 make 80, short of a notch, so the slider has to keep them until the third
    // completes 120. The kept amount then has to be back at zero, or the turn of 360 below would
    // not come to exactly three steps.
    wheel(-40);
    wheel(-40);
    QCOMPARE(slider.getValue(), 29);
    wheel(-40);
    QCOMPARE(slider.getValue(), 28);
    wheel(-360);
    QCOMPARE(slider.getValue(), 25);

    KvFloatSlider fine;
    fine.setValue(0.5f);
    fine.step(true);
    // The default step is 0.01. The expected value is added in double and rounded to float once,
    // at the end.
    QCOMPARE(fine.getValue(), float(0.5f + double(0.01f)));
}

void TestKvWidgets::sliderValueChanged()
{
    KvFloatSlider slider;
    QSignalSpy changed(&slider, &KvFloatSlider::valueChanged);
    slider.setValue(0.25f);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toFloat(), 0.25f);
    slider.setValue(0.25f); // the value held already: nothing to tell
    QCOMPARE(changed.count(), 1);
    // A position runs along the bar and is not a value as such; with the default range, position 1
    // gives the value 1. Setting it reports a change just as setValue does.
    slider.setPosition(1.0f);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toFloat(), 1.0f);
    QCOMPARE(slider.getPosition(), 1.0f);

    // Leaving the "no change" state is a change even to the same number.
    slider.setNoChange(true);
    QCOMPARE(slider.getText(), QString());
    // The number held is still 1.0, so a plain test for an equal value would swallow this call.
    // The state has to be looked at first, and setting a value ends it.
    slider.setValue(1.0f);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!slider.isNoChange());

    // The int slider's signal carries ints, from user input too.
    KvIntSlider ints;
    QSignalSpy intChanged(&ints, &KvIntSlider::valueChanged);
    ints.step(true);
    QCOMPARE(intChanged.count(), 1);
    QCOMPARE(intChanged.at(0).at(0).toInt(), 1);
}

void TestKvWidgets::sliderLayout()
{
    OpenSlider slider(nullptr, "Maximum Renders:");
    // The rectangles are worked out from the current size, so the slider need not be shown.
    slider.resize(300, 22);
    const QRect label = slider.labelRect();
    const QRect bar = slider.barRect();
    const QRect text = slider.textRect();
    QVERIFY(label.isValid() && bar.isValid() && text.isValid());
    QCOMPARE(label.left(), 0);
    // The comparisons are strict because right() is still part of a rectangle: with equal columns
    // the two parts would overlap by a pixel.
    QVERIFY(label.right() < bar.left());
    QVERIFY(bar.right() < text.left());
    QCOMPARE(text.right(), 299);
    QVERIFY(slider.minSize().width() <= 300);

    // A hidden part gives a null rectangle and its space goes to the bar, which in the end spans
    // the whole width, columns 0 to 299.
    slider.setShowLabel(false);
    QVERIFY(slider.labelRect().isNull());
    QCOMPARE(slider.barRect().left(), 0);
    slider.setTextVisible(false);
    QVERIFY(slider.textRect().isNull());
    QCOMPARE(slider.barRect().right(), 299);
}

void TestKvWidgets::sliderSubclassGeometry()
{
    SwappedSlider slider;
    slider.setTextEditable(true);
    slider.setMinMax(0.0f, 1.0f);
    slider.setValue(1.0f); // a full bar
    showSlider(&slider, 300);
    const QRect bar = slider.barRect();
    const QRect text = slider.textRect();

    // Painting follows the override: the bar is drawn on the right...
    const QImage shot = slider.grab().toImage();
    const QRgb highlight = slider.palette().color(QPalette::Highlight).rgb();
    // The alpha bits are set on both sides, so only the colour counts, whatever alpha the grabbed
    // image carries.
    QCOMPARE(shot.pixel(bar.center()) | 0xFF000000u, highlight | 0xFF000000u);
    // ...and not where the base class would put it.
    const QRect base = slider.baseBarRect();
    QVERIFY(!bar.contains(QPoint(base.left() + 5, base.center().y())));
    // Sampled 65 pixels in, since the moved text ends at column 59 and its letters must not be
    // what is read. The spot lies in the gap before the moved bar.
    QVERIFY(QColor(shot.pixel(base.left() + 65, base.center().y())).rgb()
            != QColor(highlight).rgb());

    // The hover cursor tells what a press would do there.
    for (const auto& [pos, shape] :
         {std::pair{bar.center(), Qt::SizeHorCursor}, std::pair{text.center(), Qt::IBeamCursor}}) {
        QMouseEvent hover(QEvent::MouseMove, pos, slider.mapToGlobal(pos), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &hover);
        QCOMPARE(slider.cursor().shape(), shape);
    }

    // The mouse follows it too: a click on the moved bar sets the value...
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(bar.left(), bar.center().y()));
    QCOMPARE(slider.getValue(), 0.0f);
    // ...and a click on the moved text starts typing.
    QLineEdit* editor = openEditor(&slider, text);
    QVERIFY(editor);
    QCOMPARE(editor->geometry(), text); // the edit box defaults to the text's place
    QTest::keyClick(editor, Qt::Key_Escape);
}

// ---- style, dialog, tabs, What's This ----------------------------------------

void TestKvWidgets::styleMetricsAndIcons()
{
    KvTestApp app;
    QStyle* style = QApplication::style();
    // The host has to install its own style for the whole application, as the icons and metrics
    // below are asked for through the plain QStyle interface. The cast gives both sides one
    // pointer type.
    QCOMPARE(style, static_cast<QStyle*>(app.app()->getStyle()));
    for (int i = 0; i < 3; ++i)
        QVERIFY(style->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + i)) > 0);

    // The icons are gathered in this order, so later lines can pick them by index: at(0) is number
    // 5, at(1) is 158 and at(3) is 160.
    const QList<unsigned> custom = {5, 158, 159, 160, 162, 163};
    QList<QIcon> icons;
    for (unsigned n : custom) {
        const QIcon icon = style->standardIcon(QStyle::StandardPixmap(QStyle::SP_CustomBase + n));
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(n)));
        for (const QIcon& other : icons)
            QVERIFY2(!same(icon, other), qPrintable(QString::number(n))); // each its own picture
        icons << icon;
    }
    // Widgets ask their style the same thing.
    QLabel label;
    QVERIFY(same(label.style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_CustomBase + 160)),
                 icons.at(3)));

    KvStyle* kvStyle = app.app()->getStyle();
    // Actions find their icons by name. A name the style does not know gives a null icon rather
    // than a substitute, until setActionIcon registers one for it.
    QVERIFY(same(kvStyle->getActionIcon("KvWhatsThisAction"), icons.at(0)));
    QVERIFY(kvStyle->getActionIcon("NoSuchAction").isNull());
    kvStyle->setActionIcon("NoSuchAction", icons.at(1));
    QVERIFY(same(kvStyle->getActionIcon("NoSuchAction"), icons.at(1)));
}

void TestKvWidgets::basicDialogButtons()
{
    KvBasicDialog dialog(nullptr, "KvEditImage");
    QCOMPARE(dialog.objectName(), QStringLiteral("KvEditImage"));
    auto* grid = new QGridLayout;
    auto* content = new QLabel("content");
    grid->addWidget(content, 0, 0);
    dialog.addLayout(grid, 0);
    auto* extra = new QPushButton("Extra");
    dialog.addButton(extra);
    dialog.showApplyButton(false);
    dialog.showCancelButton(false);
    // isVisible() is true only when the parents are shown as well, so the checks have to follow
    // this call. The buttons hidden before it must stay hidden when the dialog opens.
    dialog.show();
    QVERIFY(content->isVisible());
    QVERIFY(extra->isVisible());
    QVERIFY(!dialog.applyButton()->isVisible());
    QVERIFY(!dialog.cancelButton()->isVisible());
    QVERIFY(dialog.okButton()->isVisible());
    QVERIFY(content->geometry().bottom()
            < dialog.okButton()->geometry().top()); // content above the row

    QSignalSpy applied(&dialog, &KvBasicDialog::applied);
    // OK applies first and then closes with Accepted. Cancel, further down, must close without
    // applying, so the count stays at 1.
    dialog.okButton()->click();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    dialog.show();
    dialog.showCancelButton(true);
    dialog.cancelButton()->click();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestKvWidgets::tabWidgetReportsPage()
{
    KvExtendedTabWidget tabs(nullptr, true);
    // The tab widget has a signal of this name that carries the page, beside the one with the
    // index that QTabWidget declares; qOverload picks the first.
    QSignalSpy pages(&tabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged));
    auto* results = new QWidget;
    auto* compare = new QWidget;
    tabs.addTab(results, "Results");
    tabs.addTab(compare, "Compare");
    tabs.setCurrentIndex(1);
    QCOMPARE(pages.count(), 2); // the first page added, then Compare
    QCOMPARE(pages.last().at(0).value<QWidget*>(), compare);
}

void TestKvWidgets::whatsThisActionEntersMode()
{
    KvTestApp app;
    KvAction* action = app.mainWindow()->getActionMgr()->findAction("KvWhatsThisAction");
    QVERIFY(action);
    // Without this check the next comparison would also pass for an action with no shortcut, as
    // both sides would be empty.
    QVERIFY(!action->getDefaultAccel().isEmpty());
    QCOMPARE(action->accel(), action->getDefaultAccel());
    action->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // The mode belongs to the whole application, so it has to be left here, or it would go on
    // catching clicks after the test.
    QWhatsThis::leaveWhatsThisMode();
}

QTEST_MAIN(TestKvWidgets)
#include "tst_kvwidgets.moc"
