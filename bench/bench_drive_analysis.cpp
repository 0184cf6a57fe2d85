// Reading and analysing a long recorded drive: a 3-hour and a 12-hour datalog (432,000 and 1,728,000
// polls, about 280 bytes a row) are generated, then read in the window's steps and analysed per map
// cell in a child process, which reports its times and its peak memory. Goals, as ratios (below 1
// meets them): `analysis_ratio` the reading and analysis time over 1 s (the goal is for the 3-hour
// log), `memory_ratio` the reader's peak memory over 0.3 x the file size, `freeze_ratio` the
// longest single step (what the window waits for at once while a file opens or is analysed) over
// 100 ms.

#include "analysis/cell_stats.h"
#include "datalog/datalog_reader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace orventa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

datalog::TDatalogHeader header() {
    datalog::TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    h.Words = {.MaxGasInjection = 4608,
               .IgnitionType = 1,
               .ConfigFlags = 0,
               .Lambda1Type = 1,
               .Lambda2Type = 1,
               .MinReducerTemp = 35,
               .PressureOff = 600};
    h.StartedUtc = datalog::UtcTimestamp(1'800'000'000);
    datalog::TDatalogMap map;
    const std::uint32_t axis[17] = {13824, 6912, 4608, 3456, 2764, 2304, 345,  691, 921,
                                    1152,  1382, 1843, 2304, 2764, 3456, 4147, 4608};
    for (std::size_t k = 0; k < 17; ++k)
        map.Axis[k] = axis[k];
    map.Cells.fill(115);
    map.Bands.fill(115);
    map.Kind = 1;
    map.Word1 = 100;
    h.Map = map;
    return h;
}

// A drive: speed and load wander, the fuel switches now and then, a probe swings.
live::TLiveData frame(std::uint32_t i) {
    live::TLiveData d;
    const std::uint32_t phase = i % 4000;
    const std::uint32_t load = 700 + (phase * 3) % 1500;
    for (int c = 0; c < 4; ++c) {
        d.Words[static_cast<std::size_t>(c)] = load + static_cast<std::uint32_t>(c) + i % 7;
        d.Words[static_cast<std::size_t>(6 + c)] = (load * 6) / 5 + static_cast<std::uint32_t>(c);
    }
    d.Words[live::kWordRpmPeriod] = 2200 + (phase * 7) % 9000;
    d.Words[live::kWordReducerTemp] = 20 + std::min<std::uint32_t>(i / 2400, 60);
    d.Words[live::kWordGasTemp] = 18;
    d.Words[live::kWordFuelState] = (i / 20000) % 5 != 0 ? 1 : 0;
    d.Words[live::kWordTankLevel] = 3;
    d.Words[live::kWordPressure] = 1100 + i % 90;
    d.Words[live::kWordLambda1] = 100 + (i * 37) % 800;
    d.Words[live::kWordLambda2] = 100 + (i * 53) % 800;
    d.Words[live::kWordCurrentErrors] = 0;
    d.Words[live::kWordInjectorMask] = 0;
    return d;
}

fs::path generate(int hours) {
    const fs::path file =
        fs::temp_directory_path() / ("orventa_bench_drive_" + std::to_string(hours) + "h.csv");
    std::FILE *out = std::fopen(file.c_str(), "wb");
    if (!out)
        return {};
    const datalog::TDatalogHeader h = header();
    const live::LiveSettings settings = h.Words.Settings();
    std::string text = datalog::FormatDatalogHeader(h);
    const std::uint32_t polls = static_cast<std::uint32_t>(hours) * 3600u * 40u;
    for (std::uint32_t i = 0; i < polls; ++i) {
        const auto outcome = i % 211 == 3 ? live::LiveTickOutcome::Rejected : live::LiveTickOutcome::Accepted;
        datalog::AppendDatalogRow(text, i + 1, outcome, static_cast<double>(i) * 0.025, frame(i), settings);
        if (text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
    }
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return file;
}

long statusKiB(const char *field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

struct Figures {
    double ReadSeconds = 0;
    double AnalyseSeconds = 0;
    double LongestStepMs = 0;
    long StartKiB = 0;
    long PeakKiB = 0;
    double RowsMiB = 0;
    bool Ok = false;
};

// In the child: the window's way, in steps of one read piece and of 50,000 rows of analysis.
Figures measure(const fs::path &file) {
    Figures f;
    f.StartKiB = statusKiB("VmRSS:");
    auto longest = [&](Clock::time_point from) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        f.LongestStepMs = std::max(f.LongestStepMs, ms);
    };
    const auto t0 = Clock::now();
    datalog::TDatalogFileReader reader;
    if (!reader.Open(file))
        return f;
    for (;;) {
        const auto step = Clock::now();
        const bool more = reader.Step();
        longest(step);
        if (!more)
            break;
    }
    datalog::TDatalogReadResult read = reader.Result();
    const auto t1 = Clock::now();
    if (!read.Ok())
        return f;
    f.RowsMiB = static_cast<double>(read.Log->Rows.MemoryBytes()) / (1024.0 * 1024.0);
    analysis::TCellTableBuilder builder(*read.Log, *analysis::ChannelByName("lambda1_v"),
                                        {.Steady = true, .NoFuelCut = true, .ProbePlausible = true});
    for (;;) {
        const auto step = Clock::now();
        const bool more = builder.Step(50000);
        longest(step);
        if (!more)
            break;
    }
    const auto step = Clock::now();
    const analysis::TCellTable table = builder.Result();
    longest(step);
    benchmark::DoNotOptimize(table);
    const auto t2 = Clock::now();
    f.ReadSeconds = std::chrono::duration<double>(t1 - t0).count();
    f.AnalyseSeconds = std::chrono::duration<double>(t2 - t1).count();
    f.PeakKiB = statusKiB("VmHWM:");
    f.Ok = table.FramesSeen > 0;
    return f;
}

void BM_ReadAndAnalyseDrive(benchmark::State &state) {
    const int hours = static_cast<int>(state.range(0));
    const fs::path file = generate(hours);
    if (file.empty()) {
        state.SkipWithError("cannot write the drive");
        return;
    }
    const double fileBytes = static_cast<double>(fs::file_size(file));
    Figures f;
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            const Figures m = measure(file);
            const ssize_t written = ::write(pipeFds[1], &m, sizeof m);
            ::_exit(written == static_cast<ssize_t>(sizeof m) ? 0 : 1);
        }
        ::close(pipeFds[1]);
        const ssize_t got = ::read(pipeFds[0], &f, sizeof f);
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (got != static_cast<ssize_t>(sizeof f) || !f.Ok) {
            state.SkipWithError("the child could not read the drive");
            break;
        }
        state.SetIterationTime(f.ReadSeconds + f.AnalyseSeconds);
    }
    fs::remove(file);
    const double peakBytes = static_cast<double>(f.PeakKiB - f.StartKiB) * 1024.0;
    state.counters["file_MiB"] = fileBytes / (1024.0 * 1024.0);
    state.counters["read_s"] = f.ReadSeconds;
    state.counters["analyse_s"] = f.AnalyseSeconds;
    state.counters["analysis_ratio"] = (f.ReadSeconds + f.AnalyseSeconds) / 1.0;
    state.counters["rows_MiB"] = f.RowsMiB;
    state.counters["peak_MiB"] = peakBytes / (1024.0 * 1024.0);
    state.counters["memory_ratio"] = peakBytes / (0.3 * fileBytes);
    state.counters["longest_step_ms"] = f.LongestStepMs;
    state.counters["freeze_ratio"] = f.LongestStepMs / 100.0;
}
BENCHMARK(BM_ReadAndAnalyseDrive)->Arg(3)->Arg(12)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
