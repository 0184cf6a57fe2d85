// Drive analysis against drives of known contents: a datalog is generated (petrol, a fuel switch,
// steady stretches, a transient, a fuel cut, probe dropouts, failed polls, a map change), and the
// per-cell statistics of the core and of `orventa-cli datalog-cells --json` are held against
// statistics computed here from the generated frames alone, filter by filter. The cell lookup is
// held against the map grid's own rule.

#include "analysis/cell_stats.h"
#include "analysis/drive_views.h"
#include "analysis/filtered_stats.h"
#include "datalog/datalog_writer.h"
#include "live/conversions.h"
#include "maps/axis_encoding.h"
#include "maps/map_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace orventa::analysis {
namespace {

namespace fs = std::filesystem;
using O = live::LiveTickOutcome;
using Clock = datalog::TDatalogWriter::Clock;

// Owns one scratch directory per test: the constructor creates it and the destructor deletes it
// with its contents, so the log must be read before the object goes out of scope.
class TempDir {
public:
    TempDir() {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place.
        char pattern[] = "/tmp/analysis_test.XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// The generator encodes engine speed with this type and the header declares it, so the reader
// decodes the ticks the same way.
constexpr int kIgnition = 1;
// Six limits make seven columns, 0 to 6, and the eleven injection limits below make twelve rows.
// The 7 in every row * 7 + column key comes from here.
const int kRpmLimits[6] = {1000, 2000, 3000, 4000, 5000, 6000};
const float kMsLimits[11] = {1.5f, 3, 4, 5, 6, 8, 10, 12, 15, 18, 20};
// From 30 s on the map's RPM limits move up by 500 (the fitter edited the axis while driving).
constexpr double kMapChangeSeconds = 30.0;

// Only the six speed limits move with the shift. Axis holds them in slots 0 to 5 and the eleven
// injection limits in slots 6 to 16, all as ticks.
datalog::TDatalogMap mapWithShift(int rpmShift) {
    datalog::TDatalogMap m;
    m.Kind = 1;
    m.Word1 = 100;
    for (int k = 0; k < 6; ++k)
        m.Axis[static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(live::RpmToTicks(kRpmLimits[k] + rpmShift, kIgnition));
    for (int j = 0; j < 11; ++j)
        m.Axis[static_cast<std::size_t>(6 + j)] =
            static_cast<std::uint32_t>(live::MsToTicks(kMsLimits[j], false));
    m.Cells.fill(115);
    m.Bands.fill(115);
    return m;
}

datalog::TDatalogHeader header() {
    datalog::TDatalogHeader h;
    h.Port = "COM1";
    h.HardwareVersion = 3;
    h.SoftwareVersion = 17;
    // MinReducerTemp 35 is the threshold the cold reducer warning is tested against. PressureOff
    // 600 stays under the generated pressure of 900 to 910, so no pressure warning joins it.
    h.Words = {.MaxGasInjection = 4608,
               .IgnitionType = kIgnition,
               .ConfigFlags = 0,
               .Lambda1Type = 1,
               .Lambda2Type = 0,
               .MinReducerTemp = 35,
               .PressureOff = 600};
    h.StartedUtc = datalog::UtcTimestamp(1'800'000'000);
    h.Map = mapWithShift(0);
    return h;
}

// One poll of the generated drive, as the generator meant it.
struct Poll {
    O Outcome = O::Accepted;
    double Seconds = 0;
    live::TLiveData Data;
};

// 60 s at 40 polls a second:
//   0-10 s   petrol, 2000 rpm, 3.5 ms, steady
//  10-20 s   gas (switch at 10 s), 2000 rpm, 3.5 ms
//  20-22 s   gas, a transient: 2000 -> 4000 rpm, 3.5 -> 6.5 ms
//  22-40 s   gas, 4000 rpm, 6.5 ms (from 30 s in the moved axis: column 3 becomes column 2's band)
//  40-42 s   gas, a fuel cut: petrol injection 0
//  42-60 s   gas, 2500 rpm, 4.5 ms; probe dropouts (0 V) every 13th frame
// Every 50th poll fails; the reducer warms from 20 to 79 degrees; lambda swings.
std::vector<Poll> generateDrive() {
    std::vector<Poll> polls;
    // 2400 polls 25 ms apart run from 0 to 59.975 s.
    for (int i = 0; i < 2400; ++i) {
        Poll p;
        p.Seconds = static_cast<double>(i * 25) / 1000.0;
        const double t = p.Seconds;
        // The first test wins: poll 49 is rejected, poll 100 fails its checksum, and poll 2349
        // meets both conditions and counts as rejected. Poll 400, the switch to gas at 10.0 s, is
        // accepted, and the warning test relies on that.
        p.Outcome = i % 50 == 49 ? O::Rejected : i % 173 == 100 ? O::ChecksumFailure : O::Accepted;
        int rpm = 2000;
        float ms = 3.5f;
        if (t >= 20 && t < 22) {
            // Halfway through, at 21 s, this gives 3000 rpm and 5.0 ms.
            rpm = 2000 + static_cast<int>((t - 20) * 1000);
            ms = 3.5f + static_cast<float>(t - 20) * 1.5f;
        } else if (t >= 22 && t < 40) {
            rpm = 4000;
            ms = 6.5f;
        } else if (t >= 40 && t < 42) {
            rpm = 3000;
            ms = 0;
        } else if (t >= 42) {
            rpm = 2500;
            ms = 4.5f;
        }
        // The check on ms keeps the fuel cut at exactly zero ticks, which the fuel cut filter and
        // the ratio channel test for. Elsewhere 0.1 ms stays within the same row: 3.6, 4.6 and 6.6
        // ms fall in the bands of 3.5, 4.5 and 6.5 ms.
        if (i % 7 == 3 && ms > 0)
            ms += 0.1f; // a little jitter that steadiness allows
        live::TLiveData &d = p.Data;
        d.Words[live::kWordRpmPeriod] = static_cast<std::uint32_t>(live::RpmToTicks(rpm, kIgnition));
        d.Words[live::kWordPetrolInj1] = static_cast<std::uint32_t>(live::MsToTicks(ms, false));
        const bool gas = t >= 10;
        d.Words[live::kWordFuelState] = gas ? 1 : 0;
        d.Words[live::kWordGasInj1] = gas ? static_cast<std::uint32_t>(live::MsToTicks(ms * 1.2f, false)) : 0;
        // Integer division warms the reducer by one degree a second: 30 at 10 s, 35 at 15 s and 79
        // in the last second.
        d.Words[live::kWordReducerTemp] = static_cast<std::uint32_t>(20 + i / 40);
        d.Words[live::kWordGasTemp] = 15;
        d.Words[live::kWordPressure] = 900 + static_cast<std::uint32_t>(i % 11);
        // Outside the dropouts the raw value runs from 100 to 799 and never reaches zero, so a 0 V
        // reading marks a dropout.
        std::uint32_t lambda = 100 + static_cast<std::uint32_t>((i * 37) % 700);
        if (t >= 42 && i % 13 == 0)
            lambda = 0;
        d.Words[live::kWordLambda1] = lambda;
        polls.push_back(p);
    }
    return polls;
}

fs::path writeDrive(const fs::path &dir, const std::vector<Poll> &polls) {
    const fs::path file = dir / "drive.csv";
    datalog::TDatalogWriter writer;
    // Poll times are offsets from this one reading of the clock, so a minute of driving is written
    // without waiting for it.
    const auto t0 = Clock::now();
    const datalog::TDatalogHeader h = header();
    EXPECT_TRUE(writer.Open(file, h, t0)) << writer.Error();
    for (const Poll &p : polls) {
        // Rounding brings back the whole millisecond when the division by 1000 has left the
        // product slightly below it; a plain cast would then lose one.
        const auto now = t0 + std::chrono::milliseconds(static_cast<int>(std::lround(p.Seconds * 1000)));
        // The map goes in ahead of the poll of the same moment, so the frame at 30.0 s already
        // belongs to the moved axis, as expectedCells assumes. It is offered at every poll, yet
        // the first test demands exactly one recorded change.
        EXPECT_TRUE(writer.AppendMap(mapWithShift(p.Seconds >= kMapChangeSeconds ? 500 : 0), now));
        EXPECT_TRUE(writer.Append(p.Outcome, p.Data, h.Words.Settings(), now));
    }
    EXPECT_TRUE(writer.Close()) << writer.Error();
    return file;
}

// ---- the statistics computed here, from the generated polls alone ----

struct Filter {
    std::string Name;
    // Must state the same filter as Core. The tool gets these flags, while Core drives both the
    // library call and expectedCells, so a mismatch shows up as a failing comparison.
    std::string CliFlags;
    TSampleFilter Core;
};

// What one cell gathers. The values themselves are kept, not running sums, because the median
// needs them sorted.
struct Expected {
    std::size_t Samples = 0;
    double Seconds = 0;
    std::vector<double> Values;
};

// The band 0..n of a value against sorted limits: the first limit it does not exceed.
template <typename T, std::size_t N> int bandOf(const T (&limits)[N], double v) {
    // A limit belongs to its own band. With limits 1000, 2000, 3000 a speed of 2500 gives 2; with
    // the axis moved to 1500, 2500, 3500 it gives 1.
    for (std::size_t k = 0; k < N; ++k)
        if (v <= static_cast<double>(limits[k]))
            return static_cast<int>(k);
    // Above the last limit comes one more band, so 7000 rpm against the unshifted axis is column
    // 6.
    return static_cast<int>(N);
}

// Walks the accepted frames in order, works out switch time and steadiness for each, drops those
// the filter rejects and puts the rest in the cell of the axis valid at that moment. The result is
// keyed by row * 7 + column and holds only cells with at least one value.
std::map<int, Expected> expectedCells(const std::vector<Poll> &polls, const Filter &f, TFuel fuel,
                                      const std::string &channel) {
    const live::LiveSettings s = header().Words.Settings();
    // Indices into polls, not copies, so that the time a frame lasts can still be measured to the
    // next poll, failed or not.
    std::vector<std::size_t> frames;
    for (std::size_t i = 0; i < polls.size(); ++i)
        if (polls[i].Outcome == O::Accepted)
            frames.push_back(i);
    std::map<int, Expected> cells;
    // So far in the past that frames before the first switch pass the after-switch filter.
    double lastSwitch = -1e300;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        const Poll &p = polls[frames[n]];
        const live::TLiveData &d = p.Data;
        const double t = p.Seconds;
        // Has to come before the filters, or a switch on a frame that some filter drops would be
        // missed. The switch frame itself gets distance 0; with a limit of 3 s the frames from
        // 10.0 s are dropped and the one at 13.0 s is kept.
        if (n > 0 && d.OnGas() != polls[frames[n - 1]].Data.OnGas())
            lastSwitch = t;
        // Steady: the drive reaches back a second, and within it rpm and injection time hardly move.
        bool steady = polls[frames[0]].Seconds <= t - 1.0;
        // Frames in the first second of the drive never count as steady, since the log does not
        // reach back far enough to tell.
        if (steady) {
            double rMin = 1e9, rMax = -1e9, mMin = 1e9, mMax = -1e9;
            for (std::size_t k = 0; k <= n; ++k) {
                const Poll &q = polls[frames[k]];
                // The window is closed at both ends: a frame exactly one second back still counts.
                if (q.Seconds < t - 1.0)
                    continue;
                rMin = std::min<double>(rMin, q.Data.Rpm(s));
                rMax = std::max<double>(rMax, q.Data.Rpm(s));
                mMin = std::min<double>(mMin, q.Data.PetrolInjMs(1, s));
                mMax = std::max<double>(mMax, q.Data.PetrolInjMs(1, s));
            }
            // Both limits are inclusive. The 0.1 ms jitter passes; the transient, which gains
            // about 1000 rpm in a second, does not. A fuel switch at constant speed and petrol
            // injection does not disturb steadiness.
            steady = rMax - rMin <= 150 && mMax - mMin <= 0.5;
        }
        const TSampleFilter &c = f.Core;
        // TFuel::Any passes both fuel tests. The optional limits further down apply only when set,
        // and a frame exactly on a limit is kept.
        if (fuel == TFuel::Gas && !d.OnGas())
            continue;
        if (fuel == TFuel::Petrol && d.OnGas())
            continue;
        if (c.Steady && !steady)
            continue;
        if (c.AfterSwitchSeconds && t - lastSwitch < *c.AfterSwitchSeconds)
            continue;
        if (c.NoFuelCut && d.PetrolInjTicks(1) == 0)
            continue;
        if (c.ProbePlausible && d.Lambda1Volts() < 0.02)
            continue;
        if (c.MinReducerTempC && d.ReducerTempC() < *c.MinReducerTempC)
            continue;
        if (c.FromSeconds && t < *c.FromSeconds)
            continue;
        if (c.ToSeconds && t > *c.ToSeconds)
            continue;
        double v = 0;
        if (channel == "lambda1_v")
            v = d.Lambda1Volts();
        else if (channel == "rpm")
            v = d.Rpm(s);
        else if (channel == "gas_petrol_ratio") {
            // The ratio does not exist on petrol or in a fuel cut, where it would divide by zero.
            // Such a frame leaves no sample and adds no time to its cell.
            if (!d.OnGas() || d.PetrolInjTicks(1) == 0)
                continue;
            v = double(d.GasInjTicks(1)) / double(d.PetrolInjTicks(1));
        }
        // The axis is chosen by the frame's own time, so one cell can gather frames from before
        // and after the map change, under different speed limits.
        const int shift = t >= kMapChangeSeconds ? 500 : 0;
        int rpmLimits[6];
        for (int k = 0; k < 6; ++k)
            rpmLimits[k] = kRpmLimits[k] + shift;
        const int column = bandOf(rpmLimits, d.Rpm(s));
        const int row = bandOf(kMsLimits, d.PetrolInjMs(1, s));
        // 3.5 ms at 2000 rpm is row 2, column 1, hence key 15.
        Expected &e = cells[row * 7 + column];
        ++e.Samples;
        // A frame lasts until the next poll, even a failed one: a frame just before a rejected
        // poll gets 25 ms, not 50, and the failed poll's own time goes to no cell. The 0.025 s
        // stands in only when the frame is the last poll.
        e.Seconds += (frames[n] + 1 < polls.size() ? polls[frames[n] + 1].Seconds : t + 0.025) - t;
        e.Values.push_back(v);
    }
    return cells;
}

struct Stats {
    double Mean, Median, Min, Max, Sd;
};

// Takes a copy because it sorts. The input must not be empty; the cells from expectedCells satisfy
// this, as each is created together with its first value.
Stats statsOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (const double x : v)
        sum += x;
    const double mean = sum / double(v.size());
    double sq = 0;
    for (const double x : v)
        sq += (x - mean) * (x - mean);
    const std::size_t n = v.size();
    // An even count takes the mean of the two middle values: for four values those at index 1 and
    // 2.
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    // The deviation divides by n, not n - 1, so a cell with one sample has a deviation of 0.
    return {mean, median, v.front(), v.back(), std::sqrt(sq / double(n))};
}

struct Cell {
    int Row, Col;
    std::size_t Samples;
    double Seconds, Mean, Median, Min, Max, Sd;
};

// The cell lines of datalog-cells --json, one cell a line.
std::vector<Cell> parseCells(const std::string &json) {
    std::vector<Cell> cells;
    std::size_t at = 0;
    while ((at = json.find("{\"row\": ", at)) != std::string::npos) {
        Cell c{};
        // Field names and their order are part of what is checked: sscanf stops at the first
        // difference and n falls below 9.
        const int n =
            std::sscanf(json.c_str() + at,
                        "{\"row\": %d, \"col\": %d, \"samples\": %zu, \"seconds\": %lf, \"mean\": %lf, "
                        "\"median\": %lf, \"min\": %lf, \"max\": %lf, \"sd\": %lf}",
                        &c.Row, &c.Col, &c.Samples, &c.Seconds, &c.Mean, &c.Median, &c.Min, &c.Max, &c.Sd);
        // EXPECT and not ASSERT, since the fatal macros return without a value and do not compile
        // in a function that returns one. The same holds for the other helpers with a result.
        EXPECT_EQ(n, 9) << json.substr(at, 200);
        cells.push_back(c);
        // Steps past the start of this match, or find would return the same cell forever.
        ++at;
    }
    return cells;
}

// The command goes through the shell, which is what lets a variable assignment stand in front of
// it. Only standard output is collected.
std::string run(const std::string &command) {
    std::string out;
    FILE *p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, got);
    // pclose gives the wait status; 0 means the command exited normally with code 0.
    EXPECT_EQ(::pclose(p), 0) << command;
    return out;
}

// The tolerance is relative for values above 1 and absolute below: 4e-6 for 4000, 1e-9 for 0.5.
// The tool's JSON must therefore print enough digits.
void expectNear(double got, double want, const std::string &what) {
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

TEST(DriveCells, EveryFilterGivesTheStatisticsOfTheFramesItKeeps) {
    TempDir dir;
    const std::vector<Poll> polls = generateDrive();
    const fs::path file = writeDrive(dir.path, polls);
    const datalog::TDatalogReadResult read = datalog::ReadDatalogFile(file);
    ASSERT_TRUE(read.Ok()) << read.Error.Text();
    // The cell expectations rest on a single move of the axis, so a log with more changes, or
    // none, ends the test here.
    ASSERT_EQ(read.Log->MapChanges.size(), 1u);

    // Each row gives one filter twice, as flags and as a struct. Designated initializers must
    // follow the declaration order of TSampleFilter, which is why the last row does not list its
    // fields in the order of its flags.
    const Filter filters[] = {
        {"none", "", {}},
        {"gas", "--fuel gas", {.Fuel = TFuel::Gas}},
        {"petrol", "--fuel petrol", {.Fuel = TFuel::Petrol}},
        {"steady", "--steady", {.Steady = true}},
        {"after switch", "--after-switch 3", {.AfterSwitchSeconds = 3.0}},
        {"no fuel cut", "--no-fuel-cut", {.NoFuelCut = true}},
        {"probe", "--probe-ok", {.ProbePlausible = true}},
        {"reducer", "--reducer-min 45", {.MinReducerTempC = 45.0}},
        {"stretch", "--from 12.5 --to 33", {.FromSeconds = 12.5, .ToSeconds = 33.0}},
        {"all",
         "--fuel gas --steady --after-switch 3 --no-fuel-cut --probe-ok --reducer-min 30",
         {.Fuel = TFuel::Gas,
          .MinReducerTempC = 30.0,
          .Steady = true,
          .AfterSwitchSeconds = 3.0,
          .NoFuelCut = true,
          .ProbePlausible = true}},
    };
    const std::string cli = std::string(ORVENTA_CLI_PATH) + " datalog-cells " + file.string() + " --json";
    // Points the tool's library at a path inside the temporary directory, for this command only.
    const std::string env = "ORVENTA_LIBRARY=" + (dir.path / "library.sqlite").string() + " ";
    for (const std::string channel : {"lambda1_v", "rpm", "gas_petrol_ratio"}) {
        for (const Filter &f : filters) {
            // Leaves fourteen combinations: ten filters for lambda1_v and two for each of the
            // other channels.
            if (channel != "lambda1_v" && f.Name != "none" && f.Name != "all")
                continue; // the other channels once plainly and once through every filter
            const std::string what = channel + ", filter " + f.Name;
            const auto expected = expectedCells(polls, f, f.Core.Fuel, channel);
            // Without this, an empty expectation and an empty result would agree and prove
            // nothing.
            ASSERT_FALSE(expected.empty()) << what;
            // The core's table.
            const TCellTable table = ComputeCellTable(*read.Log, *ChannelByName(channel), f.Core);
            std::size_t counted = 0;
            for (const TCellStats &c : table.Of(f.Core.Fuel)) {
                const auto e = expected.find(c.Row * 7 + c.Column);
                // The table also lists cells no frame fell into; those must be present with a
                // count of zero.
                if (e == expected.end()) {
                    EXPECT_EQ(c.Samples, 0u) << what << " cell " << c.Row << "," << c.Column;
                    continue;
                }
                counted += c.Samples;
                EXPECT_EQ(c.Samples, e->second.Samples) << what;
            }
            // The terminal tool's, through its JSON.
            const std::string json = run(env + cli + " --channel " + channel + " " + f.CliFlags);
            // rfind with position 0 looks only at the start of the string, so this is a prefix
            // test. The axis printed is the one from the header, not the one moved at 30 s.
            EXPECT_EQ(
                json.rfind("{\"axis\": {\"rpm\": [1000, 2000, 3000, 4000, 5000, 6000], \"injection_ms\": "
                           "[1.5, 3, 4, 5, 6, 8, 10, 12, 15, 18, 20]}, \"channel\": \"" +
                               channel + "\", \"cells\": [",
                           0),
                0u)
                << json.substr(0, 200);
            const std::vector<Cell> cells = parseCells(json);
            // Equal counts, together with the lookup of each parsed cell below, show that no
            // expected cell is missing as long as none is printed twice.
            ASSERT_EQ(cells.size(), expected.size()) << what << "\n" << json;
            for (const Cell &c : cells) {
                const auto e = expected.find(c.Row * 7 + c.Col);
                // Must be fatal, because the lines below dereference e.
                ASSERT_NE(e, expected.end()) << what << " cell " << c.Row << "," << c.Col;
                const std::string where =
                    what + " cell " + std::to_string(c.Row) + "," + std::to_string(c.Col);
                EXPECT_EQ(c.Samples, e->second.Samples) << where;
                expectNear(c.Seconds, e->second.Seconds, where + " seconds");
                const Stats s = statsOf(e->second.Values);
                expectNear(c.Mean, s.Mean, where + " mean");
                expectNear(c.Median, s.Median, where + " median");
                expectNear(c.Min, s.Min, where + " min");
                expectNear(c.Max, s.Max, where + " max");
                expectNear(c.Sd, s.Sd, where + " sd");
            }
        }
    }

    // Cells under the minimum are left out.
    const std::string few = run(env + cli + " --channel rpm --min-samples 400");
    for (const Cell &c : parseCells(few))
        EXPECT_GE(c.Samples, 400u);
    // 2500 rpm at 4.5 ms after the axis moved up by 500 lies in column 1, not 2.
    const TCellTable rpm = ComputeCellTable(*read.Log, *ChannelByName("rpm"), {.Steady = true});
    // The stretch from 42 s leaves 663 accepted steady frames here. The steady filter matters for
    // the zero below: the transient passes through row 3, column 2 on the old axis, for example
    // with 2500 rpm and 4.25 ms at 20.5 s.
    EXPECT_GT(rpm.At(TFuel::Gas, 3, 1).Samples, 600u);
    EXPECT_EQ(rpm.At(TFuel::Gas, 3, 2).Samples, 0u);
    // This cell holds frames of both fuels, petrol up to 10 s and gas from 10 to 20 s, so the sum
    // tests a real split.
    EXPECT_EQ(rpm.At(TFuel::Petrol, 2, 1).Samples + rpm.At(TFuel::Gas, 2, 1).Samples,
              rpm.At(TFuel::Any, 2, 1).Samples);
}

TEST(DriveCells, FilteredStatisticsCountOnlyTheFramesThatPass) {
    TempDir dir;
    const std::vector<Poll> polls = generateDrive();
    const datalog::TDatalogReadResult read = datalog::ReadDatalogFile(writeDrive(dir.path, polls));
    ASSERT_TRUE(read.Ok());
    const Filter gasSteady{"gas steady", "", {.Fuel = TFuel::Gas, .Steady = true}};
    const auto expected = expectedCells(polls, gasSteady, TFuel::Gas, "rpm");
    std::size_t frames = 0;
    double sum = 0;
    // The mean over the drive is built from the cells: each kept frame lies in exactly one, so
    // summing over them counts it once.
    for (const auto &[cell, e] : expected) {
        frames += e.Samples;
        for (const double v : e.Values)
            sum += v;
    }
    const datalog::TDatalogStats stats = ComputeFilteredStats(*read.Log, gasSteady.Core);
    // Polls still counts the whole drive, failed and filtered polls included; only the accepted
    // frames follow the filter.
    EXPECT_EQ(stats.Polls, polls.size());
    EXPECT_EQ(stats.AcceptedFrames, frames);
    ASSERT_FALSE(stats.Channels.empty());
    EXPECT_EQ(stats.Channels[0].Name, "rpm");
    expectNear(stats.Channels[0].Mean, sum / double(frames), "rpm mean");
    // No filter: the whole drive's statistics.
    const datalog::TDatalogStats all = ComputeFilteredStats(*read.Log, {});
    const datalog::TDatalogStats whole = datalog::ComputeDatalogStats(*read.Log);
    EXPECT_EQ(all.AcceptedFrames, whole.AcceptedFrames);
    // Fatal, because the loop indexes both lists with the same k.
    ASSERT_EQ(all.Channels.size(), whole.Channels.size());
    for (std::size_t k = 0; k < all.Channels.size(); ++k) {
        EXPECT_EQ(all.Channels[k].Name, whole.Channels[k].Name);
        expectNear(all.Channels[k].Mean, whole.Channels[k].Mean, all.Channels[k].Name);
    }
    expectNear(all.SecondsOnGas, whole.SecondsOnGas, "seconds on gas");
}

TEST(DriveViews, WarningsNameTheirCellAndFirstMomentAndTheViewsCountWhatPassed) {
    TempDir dir;
    const std::vector<Poll> polls = generateDrive();
    const datalog::TDatalogReadResult read = datalog::ReadDatalogFile(writeDrive(dir.path, polls));
    ASSERT_TRUE(read.Ok());
    // From 10 s the engine runs on gas with the reducer at 30 C, under the switch-over value of 35
    // until 15 s; the gas pressure stays above the switch-off threshold; no load is high.
    std::size_t cold = 0, gasFrames = 0;
    for (const Poll &p : polls)
        if (p.Outcome == O::Accepted && p.Data.OnGas()) {
            ++gasFrames;
            // Strictly below, so the frames at exactly 35 degrees, from 15 s on, are not cold.
            cold += p.Data.ReducerTempC() < 35;
        }
    TDriveViewsRequest request;
    request.Filter.Fuel = TFuel::Gas;
    TDriveViewsBuilder builder(*read.Log, request);
    while (builder.Step(500)) {
    }
    const TDriveViews views = builder.Result();
    // Fatal, because the next line takes the first element.
    ASSERT_EQ(views.Warnings.size(), 1u);
    const TCellWarning &w = views.Warnings[0];
    EXPECT_EQ(w.Kind, TWarningKind::ColdReducer);
    EXPECT_EQ(w.Cell, (TCell{2, 1})); // 3.5 ms, 2000 rpm
    EXPECT_DOUBLE_EQ(w.FirstSeconds, 10.0);
    EXPECT_EQ(w.Frames, cold);
    // The lowest temperature on gas is that of the first gas frame, poll 400: 20 + 400 / 40 = 30.
    EXPECT_EQ(w.Extreme, 30);
    EXPECT_EQ(w.Threshold, 35);
    EXPECT_EQ(views.Histogram.Total, gasFrames);
    EXPECT_EQ(views.Scatter.size(), gasFrames); // under the limit every frame is a point
    for (const TScatterPoint &p : views.Scatter)
        EXPECT_EQ(p.Colour, 1.0f); // by fuel: all on gas
}

TEST(DriveViews, TheSeriesRangeOfAnyStretchIsThatOfItsFrames) {
    // The time plots draw each pixel's envelope from whole blocks and single frames at the ends:
    // any stretch, across block edges or inside one block, gives the frames' own extremes.
    TempDir dir;
    const std::vector<Poll> polls = generateDrive();
    const datalog::TDatalogReadResult read = datalog::ReadDatalogFile(writeDrive(dir.path, polls));
    ASSERT_TRUE(read.Ok());
    TDriveSeriesBuilder builder(*read.Log);
    while (builder.Step(333)) {
    }
    const TDriveSeries series = builder.Result();
    const live::LiveSettings s = header().Words.Settings();
    // Pointers into polls, which stays unchanged for the whole test. Position in this list is the
    // frame number the series uses, as failed polls have none.
    std::vector<const Poll *> frames;
    for (const Poll &p : polls)
        if (p.Outcome == O::Accepted)
            frames.push_back(&p);
    ASSERT_EQ(series.Frames(), frames.size());
    EXPECT_EQ(series.FrameAt(9.99), series.FrameAt(10.0)); // the first frame at or after
    EXPECT_EQ(series.FrameAt(10.001), series.FrameAt(10.0) + 1);
    EXPECT_DOUBLE_EQ(series.Seconds(series.FrameAt(10.0)), 10.0);
    // Positions in the channel list. The check below pins the lambda position, so a reordered list
    // fails there and not as a puzzling range.
    const std::size_t rpm = 0, lambda = 4;
    ASSERT_EQ(AllChannels()[lambda].Name(), "lambda1_v");
    // Each stretch includes its first frame and excludes its last number: {0, 1} is a single frame
    // and {63, 65} the frames 63 and 64.
    for (const auto &[from, to] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 1}, {0, 64}, {63, 65}, {5, 60}, {100, 1000}, {128, 192}, {1, frames.size()}}) {
        double rMin = 1e9, rMax = -1e9, lMin = 1e9, lMax = -1e9;
        for (std::size_t f = from; f < to; ++f) {
            rMin = std::min<double>(rMin, frames[f]->Data.Rpm(s));
            rMax = std::max<double>(rMax, frames[f]->Data.Rpm(s));
            lMin = std::min<double>(lMin, frames[f]->Data.Lambda1Volts());
            lMax = std::max<double>(lMax, frames[f]->Data.Lambda1Volts());
        }
        // Compared exactly, without tolerance, since an extreme must be the value of some frame
        // and not an approximation.
        EXPECT_EQ(series.Range(*read.Log, rpm, from, to), (std::pair<double, double>{rMin, rMax})) << from;
        EXPECT_EQ(series.Range(*read.Log, lambda, from, to), (std::pair<double, double>{lMin, lMax})) << from;
    }
}

TEST(MapAxes, AMomentFallsInTheCellTheMapGridHighlights) {
    // Sorted, unsorted and equal limits, fast and slow time base, every ignition type: the cell found
    // is the live map point's, including the cell kept where no band test holds.
    const text::TDecimalSeparators dot{'.', ','};
    for (const bool fast : {false, true}) {
        for (int ignition = 0; ignition <= 6; ++ignition) {
            // Both sides get the same raw ticks, ignition type and time base: TMapAxes directly,
            // the grid as header texts. The ticks need not stand for round speeds under every
            // ignition type.
            datalog::TDatalogMap map = mapWithShift(0);
            map.Axis[2] = map.Axis[4]; // columns out of order
            map.Axis[9] = map.Axis[8]; // two equal limits
            map.Axis[12] = 60000;      // a limit far above the rest
            const live::LiveSettings settings{.IgnitionType = ignition, .FastTimeBase = fast};
            const TMapAxes axes(map, settings);
            maps::TMapSet grid;
            const maps::TAxisEncoding encoding{ignition, fast};
            for (int k = 0; k < 17; ++k) {
                const std::string text =
                    maps::AxisHeaderText(k, map.Axis[static_cast<std::size_t>(k)], encoding, '.');
                if (k < 6)
                    grid.Headers.Rpm[static_cast<std::size_t>(k)] = text;
                else
                    grid.Headers.Time[static_cast<std::size_t>(k - 6)] = text;
            }
            // Find takes the previous cell because it is kept where no band fits. Cell and grid
            // point therefore start afresh together for each combination and go through the same
            // moments in the same order.
            TCell cell;
            grid.CurrentPoint = {};
            for (int rpm = 0; rpm <= 9000; rpm += 50) {
                for (float ms = 0; ms < 30; ms += 0.35f) {
                    maps::UpdateCurrentMapPoint(grid, rpm, ms, dot);
                    cell = axes.Find(rpm, ms, cell);
                    // The grid counts rows and columns from 1, the analysis from 0. Fatal, because
                    // a wrong cell can be carried into the following moments.
                    ASSERT_EQ(cell.Column, grid.CurrentPoint.Column - 1)
                        << rpm << " rpm, ignition " << ignition;
                    ASSERT_EQ(cell.Row, grid.CurrentPoint.Row - 1) << ms << " ms, fast " << fast;
                }
            }
        }
    }
}

} // namespace
} // namespace orventa::analysis
