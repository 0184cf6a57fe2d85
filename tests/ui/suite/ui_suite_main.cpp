// main() of the widget-test program: `ui_tests CLASS [Qt Test options]` runs one test class,
// `ui_tests` alone runs them all, `ui_tests --classes` lists them. The application is set up as
// QTEST_MAIN does it, offscreen unless QT_QPA_PLATFORM says otherwise.

#include "ui_suite.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace orventa::uitest {

namespace {

std::map<std::string, TestRun> &registry() {
    static std::map<std::string, TestRun> tests;
    return tests;
}

} // namespace

TestRegistration::TestRegistration(const char *name, TestRun run) {
    registry().emplace(name, std::move(run));
}

} // namespace orventa::uitest

int main(int argc, char **argv) {
    using orventa::uitest::registry;
    if (argc > 1 && std::strcmp(argv[1], "--classes") == 0) {
        for (const auto &[name, run] : registry())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);

    // The class name, when given, is taken out; the rest goes to Qt Test.
    std::vector<char *> args(argv, argv + argc);
    if (args.size() > 1 && args[1][0] != '-') {
        const auto found = registry().find(args[1]);
        if (found == registry().end()) {
            std::fprintf(stderr, "ui_tests: no test class %s (see --classes)\n", args[1]);
            return 2;
        }
        args.erase(args.begin() + 1);
        return found->second(int(args.size()), args.data());
    }
    int failed = 0;
    for (const auto &[name, run] : registry())
        failed += run(int(args.size()), args.data()) != 0 ? 1 : 0;
    return failed;
}
