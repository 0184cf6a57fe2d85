#pragma once
// Included ahead of every widget test source of the one widget-test program (ui_tests): each
// source keeps its ordinary QTEST_MAIN(Class) line, which here registers the class instead of
// defining main. ui_suite_main.cpp runs the class named by the first argument (each ctest entry
// runs one class in a process of its own), or every class in turn without one.

#include <QtTest/qtest.h>

#include <functional>

namespace orventa::uitest {

using TestRun = std::function<int(int argc, char **argv)>;

struct TestRegistration {
    TestRegistration(const char *name, TestRun run);
};

} // namespace orventa::uitest

#undef QTEST_MAIN
#define QTEST_MAIN(TestObject)                                                                               \
    static const ::orventa::uitest::TestRegistration uiTestRegistration(                                     \
        #TestObject, [](int argc, char **argv) {                                                             \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                               \
            TestObject tc;                                                                                   \
            QTEST_SET_MAIN_SOURCE_PATH                                                                       \
            return QTest::qExec(&tc, argc, argv);                                                            \
        });
