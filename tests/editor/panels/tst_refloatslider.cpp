// The exported slider: its two rectangles, that painting and the mouse use
// them, and its own meta-object.
#include "editor/refloatslider.h"
#include "tests/editor/panels/panelsuites.h"

namespace {

// Reads the protected geometry of the real widget.
class SliderProbe : public KvREFloatSlider
{
public:
    SliderProbe() : KvREFloatSlider(nullptr, QString()) { }
    QRect bar() const { return calcSliderRect(); }
    QRect text() const { return calcTextRect(); }
    QRect baseText() const { return KvSlider::calcTextRect(); }
};

} // namespace

class REFloatSliderTest : public QObject
{
    Q_OBJECT
private slots:
    void rectanglesFromBaseText_data()
    {
        QTest::addColumn<QRect>("baseText");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QRect>("bar");
        QTest::newRow("text at 60")
            << QRect(QPoint(60, 2), QPoint(99, 17)) << QRect(QPoint(70, 2), QPoint(99, 17))
            << QRect(QPoint(0, 2), QPoint(70, 17));
        QTest::newRow("text at the left edge")
            << QRect(QPoint(0, 2), QPoint(39, 17)) << QRect(QPoint(10, 2), QPoint(39, 17))
            << QRect(QPoint(0, 2), QPoint(10, 17));
    }

    void rectanglesFromBaseText()
    {
        QFETCH(QRect, baseText);
        QFETCH(QRect, text);
        QFETCH(QRect, bar);
        QCOMPARE(kvREFloatSliderTextRect(baseText), text);
        QCOMPARE(kvREFloatSliderBarRect(baseText), bar);
        QCOMPARE(kvREFloatSliderBarRect(baseText).width(), baseText.left() + 11);
    }

    void widgetUsesMovedGeometry()
    {
        SliderProbe slider;
        slider.setMinMax(0.0f, 1.0f);
        slider.setValue(0.0f);
        slider.resize(200, 20);
        const QRect base = slider.baseText();
        QVERIFY(!base.isNull());
        QCOMPARE(slider.text(), kvREFloatSliderTextRect(base));
        QCOMPARE(slider.bar(), kvREFloatSliderBarRect(base));
        // The bar's last column lies where the base slider shows its text: a
        // click there takes the maximum only if the mouse follows the override.
        const QPoint end(base.left() + 10, base.center().y());
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, end);
        QCOMPARE(slider.getValue(), 1.0f);
    }

    void ownMetaObject()
    {
        KvREFloatSlider slider(nullptr, QStringLiteral("Amount"));
        QCOMPARE(QString::fromLatin1(slider.metaObject()->className()),
                 QStringLiteral("KvREFloatSlider"));
        QCOMPARE(slider.metaObject()->superClass(), &KvFloatSlider::staticMetaObject);
        QCOMPARE(slider.qt_metacast("KvREFloatSlider"), static_cast<void*>(&slider));
        QCOMPARE(slider.qt_metacast("KvFloatSlider"),
                 static_cast<void*>(static_cast<KvFloatSlider*>(&slider)));
        QVERIFY(!slider.qt_metacast("KvIntSlider"));
        QCOMPARE(slider.getLabel(), QStringLiteral("Amount"));
        // No properties, signals or slots of its own.
        const QMetaObject& meta = KvREFloatSlider::staticMetaObject;
        QCOMPARE(meta.methodCount(), meta.methodOffset());
        QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    }
};

KV_PANEL_SUITE(REFloatSliderTest)
#include "tst_refloatslider.moc"
