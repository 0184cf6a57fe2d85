// The drive-analysis window opening a 3-hour and a 12-hour datalog, offscreen: from "Open" until the
// cells are shown, the longest time the window's event loop waited (a zero timer counts every turn
// of the loop; the longest gap between two turns is the longest freeze a fitter could feel) and the
// whole time. `freeze_ratio` is the longest gap over the 100 ms goal (below 1 meets it).
// Run with QT_QPA_PLATFORM=offscreen (set when unset).

#include "analysis/ui/analysis_window.h"
#include "drive_generator.h"
#include "platform/memory_port.h"
#include "platform/sleeper.h"
#include "session/controller_session.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace {

using namespace orventa;

void BM_AnalysisWindowOpensDrive(benchmark::State &state) {
    const int hours = static_cast<int>(state.range(0));
    const std::filesystem::path file = bench::GenerateDrive(hours);
    // No controller is needed: the session only lends the window its (empty) map and separators.
    platform::RealSleeper sleeper;
    platform::MemoryPort port(sleeper);
    session::ControllerSession session(port, sleeper);
    double longestGapMs = 0, totalS = 0;
    for (auto _ : state) {
        analysis::ui::AnalysisWindow window(session);
        window.resize(1280, 1024);
        window.show();
        QApplication::processEvents();
        QElapsedTimer total, gap;
        QTimer beat;
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, static_cast<double>(gap.nsecsElapsed()) / 1e6);
            gap.restart();
        });
        total.start();
        gap.start();
        beat.start();
        window.Open(QString::fromStdString(file.string()));
        while (window.Busy())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents(); // the cells painted
        totalS = static_cast<double>(total.nsecsElapsed()) / 1e9;
        beat.stop();
        state.SetIterationTime(totalS);
    }
    std::filesystem::remove(file);
    state.counters["open_and_analyse_s"] = totalS;
    state.counters["longest_freeze_ms"] = longestGapMs;
    state.counters["freeze_ratio"] = longestGapMs / 100.0;
}
BENCHMARK(BM_AnalysisWindowOpensDrive)
    ->Arg(3)
    ->Arg(12)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
