// The workshop library at the size of a busy workshop: 10,000 cars with 20 snapshots each (a
// controller per car, a parameter image per event), generated into a temporary database. Measured
// against the goals: a search and a car's timeline in under 50 ms, a snapshot recorded in under
// 5 ms. `ratio` is the mean time over its goal (below 1 meets it); the database's size per snapshot is
// printed with the figures. ORVENTA_BENCH_CARS sets another number of cars.

#include "library/workshop_library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace orventa;
namespace fs = std::filesystem;

constexpr int kSnapshotsPerCar = 20;
const char *const kMakes[] = {"Skoda", "Opel", "Fiat", "Volkswagen", "Toyota", "Renault", "Ford", "Dacia"};

int carCount() {
    const char *text = std::getenv("ORVENTA_BENCH_CARS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 10000;
}

std::string registrationOf(int car) {
    char text[16];
    std::snprintf(text, sizeof text, "WA %05dK", car);
    return text;
}

library::SnapshotBytes imageOf(int car, int snapshot) {
    library::SnapshotBytes bytes{};
    std::uint32_t x = static_cast<std::uint32_t>(car) * 2654435761u + static_cast<std::uint32_t>(snapshot);
    for (auto &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

library::NewEvent eventOf(int car, int snapshot, std::int64_t time) {
    library::NewEvent e;
    e.Kind = snapshot % 4 == 3 ? library::EventKind::FileWrite : library::EventKind::Read;
    e.Controller = library::ControllerFacts{static_cast<std::uint16_t>(car % 65536), 0x40 + car / 65536, 17};
    e.Car = library::CarFacts{registrationOf(car), kMakes[car % 8], "Model " + std::to_string(car % 50),
                              "2024-05-14", "Serwis"};
    e.TimeMs = time;
    e.Summary = "full read, confirmed";
    if (e.Kind == library::EventKind::FileWrite) {
        e.Before = imageOf(car, snapshot - 1);
        e.Details = "word 1 GasEnrichment: before +0 %, after +20 %";
    }
    e.After = imageOf(car, snapshot);
    return e;
}

// The generated library, made once for all benchmarks and removed at exit.
struct Fixture {
    fs::path dir;
    std::unique_ptr<library::WorkshopLibrary> lib;
    int cars = 0;
    double bytesPerSnapshot = 0;

    Fixture() {
        dir = fs::temp_directory_path() / ("orventa-bench-library-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        cars = carCount();
        lib = std::make_unique<library::WorkshopLibrary>(
            library::WorkshopLibrary::Options{dir / "workshop.sqlite", 3000, [](const std::string &text) {
                                                  std::fprintf(stderr, "%s\n", text.c_str());
                                              }});
        const auto started = std::chrono::steady_clock::now();
        std::vector<library::NewEvent> batch;
        // Visits in time order: every car comes back 20 times.
        std::int64_t time = 1'700'000'000'000;
        for (int s = 0; s < kSnapshotsPerCar; ++s) {
            for (int c = 0; c < cars; ++c) {
                batch.push_back(eventOf(c, s, time += 1000));
                if (batch.size() == 2000) {
                    lib->RecordAll(batch);
                    batch.clear();
                }
            }
        }
        lib->RecordAll(batch);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The size as it settles: the last connection folds the write-ahead log into the file.
        lib.reset();
        std::error_code ec;
        const auto size = fs::file_size(dir / "workshop.sqlite", ec);
        lib = std::make_unique<library::WorkshopLibrary>(
            library::WorkshopLibrary::Options{dir / "workshop.sqlite", 3000, {}});
        bytesPerSnapshot = static_cast<double>(size) / (static_cast<double>(cars) * kSnapshotsPerCar);
        std::fprintf(stderr,
                     "library: %d cars x %d snapshots generated in %.1f s; database %.1f MB, %.0f bytes per "
                     "snapshot (the image itself 258)\n",
                     cars, kSnapshotsPerCar, seconds, static_cast<double>(size) / 1e6, bytesPerSnapshot);
    }
    ~Fixture() {
        lib.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// Times each iteration by hand and reports the mean against the goal.
template <typename Body> void timed(benchmark::State &state, double goalMs, Body body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    const double meanMs = total * 1000 / static_cast<double>(state.iterations());
    state.counters["mean_ms"] = meanMs;
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio"] = meanMs / goalMs;
    state.counters["bytes_per_snapshot"] = fixture().bytesPerSnapshot;
}

// A search by part of a registration (no index can serve "contains"): every car is looked at.
void BM_SearchCars(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    timed(state, 50, [&] {
        const auto found = f.lib->FindCars(registrationOf((i++ * 7919) % f.cars).substr(3, 4));
        benchmark::DoNotOptimize(found.data());
    });
}

// A search by make: an eighth of the cars match; the first 100 are listed.
void BM_SearchMake(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    timed(state, 50, [&] {
        const auto found = f.lib->FindCars(kMakes[i++ % 8]);
        benchmark::DoNotOptimize(found.data());
    });
}

// `history --car REG`: the car by its registration and its 20 events.
void BM_CarTimeline(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    timed(state, 50, [&] {
        const auto car = f.lib->CarByRegistration(registrationOf((i++ * 7919) % f.cars));
        const auto events = f.lib->Events(library::EventFilter::OfCar(car->Id));
        if (events.size() != kSnapshotsPerCar) {
            state.SkipWithError("a timeline lost events");
        }
    });
}

// `history --serial N`: the controller and its events.
void BM_ControllerTimeline(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    timed(state, 50, [&] {
        const auto controllers = f.lib->FindControllers(static_cast<std::uint16_t>((i++ * 7919) % f.cars));
        const auto events = f.lib->Events(library::EventFilter::OfController(controllers.front().Id));
        benchmark::DoNotOptimize(events.data());
    });
}

// A confirmed read recorded: controller, car, link and event with its image in one transaction.
void BM_RecordSnapshot(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    std::int64_t time = 1'900'000'000'000;
    timed(state, 5, [&] {
        if (!f.lib->Record(eventOf((i++ * 7919) % f.cars, 1, time += 1000))) {
            state.SkipWithError("the snapshot was not recorded");
        }
    });
}

BENCHMARK(BM_SearchCars)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMake)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarTimeline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerTimeline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSnapshot)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
