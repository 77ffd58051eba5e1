// Runs every test class of the editor panels in one executable.
#include "tests/panels/panelsuites.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (const auto& run : panelSuites())
        failed += run(argc, argv);
    return failed;
}
