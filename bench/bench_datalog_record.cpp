// Cost of recording one live frame into a datalog: the row text of every reading and raw word, the
// bounded buffer, and the writes to the file once a second (or when the buffer fills). Set against
// the core's display path of the same frame (dashboard texts and three trace pictures), so the
// figure reads as "recording adds this share to a frame". `times_40fps` is how many times the 40
// frames a second of the live poll it could keep up with.

#include "datalog/datalog_writer.h"
#include "live/frame_display.h"
#include "text/message_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace orventa;

live::TLiveData Frame(std::uint32_t variation) {
    live::TLiveData d;
    for (int c = 0; c < 4; ++c) {
        d.Words[static_cast<std::size_t>(c)] = 1100 + variation % 64 + static_cast<std::uint32_t>(c);
        d.Words[static_cast<std::size_t>(6 + c)] = 1320 + variation % 64 + static_cast<std::uint32_t>(c);
    }
    d.Words[live::kWordRpmPeriod] = 5530 + variation % 16;
    d.Words[live::kWordReducerTemp] = 65;
    d.Words[live::kWordGasTemp] = 0xFFF6;
    d.Words[live::kWordFuelState] = 1;
    d.Words[live::kWordTankLevel] = 3;
    d.Words[live::kWordPressure] = 840;
    d.Words[live::kWordLambda2] = 300;
    d.Words[live::kWordLambda1] = 100 + variation % 700;
    return d;
}

datalog::TDatalogHeader Header() {
    datalog::TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    h.Words = {.MaxGasInjection = 4608,
               .IgnitionType = 1,
               .ConfigFlags = 0,
               .Lambda1Type = 1,
               .Lambda2Type = 1,
               .MinReducerTemp = {},
               .PressureOff = {}};
    h.StartedUtc = datalog::UtcTimestamp(1'800'000'000);
    return h;
}

void ReportRatio(benchmark::State &state) {
    state.counters["times_40fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 40.0, benchmark::Counter::kIsRate);
}

// Recording alone: the writer's clock advances 25 ms per frame, so it writes once every 40 frames
// as it does live.
void BM_RecordFrame(benchmark::State &state) {
    char pattern[] = "/tmp/bench_datalog.XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    datalog::TDatalogWriter writer;
    auto now = datalog::TDatalogWriter::Clock::now();
    if (!writer.Open(dir / "drive.csv", Header(), now)) {
        state.SkipWithError(writer.Error().c_str());
        return;
    }
    const live::LiveSettings settings = Header().Words.Settings();
    std::uint32_t n = 0;
    for (auto _ : state) {
        now += std::chrono::milliseconds(25);
        if (!writer.Append(live::LiveTickOutcome::Accepted, Frame(n++), settings, now))
            state.SkipWithError(writer.Error().c_str());
        // A day's drive would fill the disk of a benchmark run: start again now and then.
        if (writer.Rows() == 200000) {
            writer.Close();
            std::filesystem::remove(dir / "drive.csv");
            writer.Open(dir / "drive.csv", Header(), now);
        }
    }
    writer.Close();
    std::filesystem::remove_all(dir);
    ReportRatio(state);
}
BENCHMARK(BM_RecordFrame);

// The core's display of the same frame, for the ratio.
void BM_DisplayFrame(benchmark::State &state) {
    const live::LiveSettings settings = Header().Words.Settings();
    live::DashboardView view;
    live::TTraceSet traces;
    std::uint32_t n = 0;
    for (auto _ : state) {
        const live::TLiveData d = Frame(n++);
        live::ShowLiveData(d, settings, text::ProgramMessages(), ',', view, traces);
        benchmark::DoNotOptimize(view);
    }
    ReportRatio(state);
}
BENCHMARK(BM_DisplayFrame);

} // namespace

BENCHMARK_MAIN();
