#include <QtTest>
class TestFarm : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestFarm)
#include "tst_farm.moc"
