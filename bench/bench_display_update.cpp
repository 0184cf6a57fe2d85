// Cost of one accepted live frame in the desktop program, offscreen, with the real main window
// over the virtual controller (in memory, virtual clock): the window's live tick (the 'V'
// exchange, the dashboard texts into the readings page and the status panel, the gauges, the
// three trace pictures painted into their back images) and the paint that puts it on screen.
//
// - AcceptedFrame/readings, AcceptedFrame/oscilloscope: the tick, then the event loop paints
//   what changed on the page in front, as the program does (`paints` counts paint events per
//   frame, so a paint that did not happen shows).
// - AcceptedFrameRenderAll: the tick, then the readings page, the status panel and the
//   oscilloscope page rendered whole into images: every widget painted, an upper bound.
// - ExchangeOnly: the tick's exchange alone, to tell the display's share.
// - AcceptedFrameRecording: AcceptedFrame/readings while a datalog is recorded, to tell what
//   recording adds to a frame.
//
// Each frame is timed on its own; `median_ms` and `p99_ms` are per frame, `ratio_1ms` is the median
// against the 1 ms a frame may take. Run with QT_QPA_PLATFORM=offscreen (set when unset).

#include "datalog/ui/datalog_recorder.h"
#include "live/ui/oscilloscope_page.h"
#include "live/ui/readings_page.h"
#include "live/ui/status_panel.h"
#include "shell/ui/main_window.h"
#include "support/sim_port.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace orventa;
using Clock = std::chrono::steady_clock;

// Counts paint events anywhere in the program.
class PaintCounter : public QObject {
public:
    long long paints = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The main window connected to the virtual controller on COM1, shown, with its timers stopped:
// every live tick is driven here.
struct WindowOverSimulator {
    sim::SimRig rig;
    shell::ui::MainWindow window{rig.port, rig.clock, nullptr};

    explicit WindowOverSimulator(int page) {
        window.TimerVizualizacja.stop();
        window.AutodetectAnswer = false;
        window.AskYesNo = [](const QString &, const QString &) { return false; };
        window.ShowInformation = [](const QString &, const QString &) {};
        window.resize(window.minimumSizeHint().expandedTo(QSize(1024, 768)));
        window.show();
        QApplication::processEvents();
        window.MenuItem("COM1CTRL11")->trigger(); // manual connection and the full read
        window.TimerAutoconnect.stop();
        window.MainPage()->setCurrentIndex(page);
        for (int i = 0; i < 20; ++i)
            tick();
        QApplication::processEvents();
    }
    ~WindowOverSimulator() {
        window.AskYesNo = [](const QString &, const QString &) { return false; };
        window.close();
    }
    // One period of the live poll: the time moves on by 25 ms, so the engine model's readings and
    // the traces change from frame to frame.
    void tick() {
        rig.clock.advanceUs(std::int64_t(shell::ui::MainWindow::kLivePollIntervalMs) * 1000);
        window.LivePollTick();
    }
};

struct FrameTimes {
    std::vector<double> ms;
    void add(Clock::time_point from, Clock::time_point to) {
        ms.push_back(std::chrono::duration<double, std::milli>(to - from).count());
    }
    // Runs `step` once per benchmark iteration, timing each run by hand.
    template <class Step> void measure(benchmark::State &state, Step &&step) {
        for (auto _ : state) {
            const auto start = Clock::now();
            step();
            const auto end = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            add(start, end);
        }
    }
    void report(benchmark::State &state) {
        if (ms.empty())
            return;
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["ratio_1ms"] = median / 1.0;
    }
};

// One frame as the program has it: the live tick, then the event loop paints what the tick
// changed. Kept out of line so that a profiler can collect this alone.
[[gnu::noinline]] void acceptedFrame(WindowOverSimulator &w) {
    w.tick();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

void BM_AcceptedFrame(benchmark::State &state) {
    WindowOverSimulator w(static_cast<int>(state.range(0)));
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    const long long accepted = w.window.LiveCounts().Accepted;
    FrameTimes times;
    times.measure(state, [&] { acceptedFrame(w); });
    qApp->removeEventFilter(&counter);
    times.report(state);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["paints"] = static_cast<double>(counter.paints) / frames;
    state.counters["accepted"] = static_cast<double>(w.window.LiveCounts().Accepted - accepted) / frames;
}
BENCHMARK(BM_AcceptedFrame)->Arg(0)->ArgName("readings")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AcceptedFrame)->Arg(1)->ArgName("oscilloscope")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AcceptedFrameRenderAll(benchmark::State &state) {
    WindowOverSimulator w(0);
    QWidget *parts[] = {w.window.Readings(), w.window.Panel1(), w.window.Oscilloscope()};
    std::vector<QImage> images;
    for (QWidget *part : parts)
        images.emplace_back(part->size(), QImage::Format_ARGB32_Premultiplied);
    FrameTimes times;
    times.measure(state, [&] {
        w.tick();
        for (std::size_t i = 0; i < images.size(); ++i)
            parts[i]->render(&images[i]);
    });
    QApplication::processEvents();
    times.report(state);
}
BENCHMARK(BM_AcceptedFrameRenderAll)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ExchangeOnly(benchmark::State &state) {
    WindowOverSimulator w(0);
    FrameTimes times;
    times.measure(state, [&] {
        w.rig.clock.advanceUs(std::int64_t(shell::ui::MainWindow::kLivePollIntervalMs) * 1000);
        benchmark::DoNotOptimize(w.window.Session().LiveTick());
    });
    times.report(state);
}
BENCHMARK(BM_ExchangeOnly)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AcceptedFrameRecording(benchmark::State &state) {
    WindowOverSimulator w(0);
    QTemporaryDir dir;
    if (!w.window.Recorder()->Start(dir.filePath(QStringLiteral("drive.csv")))) {
        state.SkipWithError("cannot record");
        return;
    }
    FrameTimes times;
    times.measure(state, [&] { acceptedFrame(w); });
    w.window.Recorder()->Stop();
    times.report(state);
    state.counters["rows"] =
        static_cast<double>(w.window.Recorder()->Rows()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AcceptedFrameRecording)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
