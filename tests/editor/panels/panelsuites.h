// The test classes of the editor-panels executables register themselves here.
#pragma once

#include <QtTest>

#include <functional>
#include <vector>

using KvSuiteRunner = std::function<int(int, char**)>;

inline std::vector<KvSuiteRunner>& panelSuites()
{
    // A function-local static is built on the first call, so static registrars in any translation
    // unit can push into it before main starts, whatever their order of construction.
    static std::vector<KvSuiteRunner> suites;
    return suites;
}

template <typename T> struct KvRegisterSuite
{
    KvRegisterSuite()
    {
        panelSuites().push_back([](int argc, char** argv) {
            T suite;
            return QTest::qExec(&suite, argc, argv);
        });
    }
};

#define KV_PANEL_SUITE(T) static KvRegisterSuite<T> kvRegister##T;
