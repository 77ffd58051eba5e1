// The main of every editor-panels test: runs the test class its executable
// registered.
#include "tests/editor/panels/panelsuites.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true); // as QTEST_MAIN does
    int failed = 0;
    for (const auto& run : panelSuites())
        failed += run(argc, argv);
    return failed;
}
