// Reading and analysing a long recorded drive: a 3-hour and a 12-hour datalog (432,000 and 1,728,000
// polls, about 280 bytes a row) are generated, then read in the window's steps and analysed per map
// cell in a child process, which reports its times and its peak memory. Goals, as ratios (below 1
// meets them): `analysis_ratio` the reading and analysis time over 1 s (the goal is for the 3-hour
// log), `memory_ratio` the reader's peak memory over 0.3 x the file size, `freeze_ratio` the
// longest single step (what the window waits for at once while a file opens or is analysed) over
// 100 ms.

#include "analysis/cell_stats.h"
#include "datalog/datalog_reader.h"
#include "drive_generator.h"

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
    const fs::path file = bench::GenerateDrive(hours);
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
