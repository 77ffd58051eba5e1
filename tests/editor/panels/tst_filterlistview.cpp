// The filter list view: single selection the user cannot undo, and one
// notification per newly selected row.
#include "editor/filterlistview.h"
#include "tests/editor/panels/panelsuites.h"

#include <QHeaderView>
#include <QSignalSpy>

// The selectedItemChanged argument travels through QVariant in the signal spy, so
// value<QTreeWidgetItem*>() needs the pointer type known to the meta-type system.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

class FilterListViewTest : public QObject
{
    Q_OBJECT
private:
    // Passing the view as parent appends the item and gives the view ownership. With sorting off,
    // row i is topLevelItem(i); column 1 carries the plain number.
    static void fill(KvFilterListView& view, int rows)
    {
        for (int i = 0; i < rows; ++i)
            new QTreeWidgetItem(&view, {QStringLiteral("  F%1").arg(i), QString::number(i)});
    }

private slots:
    void initTestCase() { qRegisterMetaType<QTreeWidgetItem*>(); }

    void showsOneColumnWithoutHeader()
    {
        KvFilterListView view(nullptr, "list", Qt::WindowFlags());
        QCOMPARE(view.objectName(), QStringLiteral("list"));
        // Two columns exist although one is seen: the second holds data and stays hidden.
        QCOMPARE(view.columnCount(), 2);
        QVERIFY(view.isColumnHidden(1));
        QVERIFY(view.isHeaderHidden());
        QVERIFY(!view.rootIsDecorated());
        QVERIFY(!view.isSortingEnabled());
        QCOMPARE(view.selectionMode(), QAbstractItemView::SingleSelection);
    }

    void selectingEmitsOnceClearingNever()
    {
        KvFilterListView view;
        fill(view, 3);
        QSignalSpy spy(&view, &KvFilterListView::selectedItemChanged);
        view.setSelected(view.topLevelItem(2), true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QTreeWidgetItem*>(), view.topLevelItem(2));
        // Setting the current item to the selected one changes nothing.
        view.setCurrentItem(view.topLevelItem(2));
        QCOMPARE(spy.count(), 1);
        // Selecting another row drops the first: one row, one notification.
        view.setSelected(view.topLevelItem(0), true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).value<QTreeWidgetItem*>(), view.topLevelItem(0));
        QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem*>{view.topLevelItem(0)});
        // The selection does change here, but no row becomes selected, so the count must stay at
        // 2.
        view.clearSelection();
        QCOMPARE(spy.count(), 2);
        QVERIFY(view.selectedItems().isEmpty());
    }

    void userCannotUnselect()
    {
        KvFilterListView view;
        fill(view, 3);
        view.resize(150, 200);
        view.show();
        // Item rectangles and mouse events are dependable only once the window is up and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // visualItemRect() answers in viewport coordinates, so the clicks go to viewport() and not
        // to the view itself.
        const QPoint row1 = view.visualItemRect(view.topLevelItem(1)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, row1);
        QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem*>{view.topLevelItem(1)});
        // Ctrl+click on the selected row clears it in an ordinary single-selection tree; here the
        // row must survive.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
        QCOMPARE(view.selectedItems(), QList<QTreeWidgetItem*>{view.topLevelItem(1)});
    }
};

KV_PANEL_SUITE(FilterListViewTest)
#include "tst_filterlistview.moc"
