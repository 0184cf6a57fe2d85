// The workshop library at the size of a busy workshop: 10,000 cars with 20 snapshots each (a
// controller per car, a parameter image per event) and 1,000 imported files, generated into a
// temporary database. Measured against the goals: `history` (the latest events, a car's and a
// controller's timeline, a search) in under 50 ms, the Workshop window's opening (the last seen cars
// with their controllers, the last seen controllers and the latest 200 events) in under 200 ms,
// `history import` of a file already known in under 20 ms, a snapshot recorded in under 5 ms.
// `ratio` is the mean time over its goal (below 1 meets it); the database's size per snapshot is
// printed with the figures.
//
// ORVENTA_BENCH_CARS sets another number of cars (run_all.sh measures 100,000, 917 MB, which takes
// minutes to generate). ORVENTA_BENCH_LIBRARY names a file to keep the generated library in: it is
// generated when missing (or made for another number of cars) and used again by the next run.

#include "library/event_text.h"
#include "library/workshop_library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using namespace orventa;
namespace fs = std::filesystem;

constexpr int kSnapshotsPerCar = 20;
constexpr int kImportedFiles = 1000;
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

std::string importedPath(int k) {
    return "/home/serwis/parametry/auto" + std::to_string(k) + ".secp";
}

// The generated library, made once for all benchmarks and removed at exit (unless kept).
struct Fixture {
    fs::path dir;
    fs::path file;
    bool keep = false;
    std::unique_ptr<library::WorkshopLibrary> lib;
    int cars = 0;
    double bytesPerSnapshot = 0;

    Fixture() {
        cars = carCount();
        if (const char *kept = std::getenv("ORVENTA_BENCH_LIBRARY"); kept && *kept) {
            keep = true;
            file = kept;
            if (fs::exists(file) && generatedCars(file) == cars) {
                lib = std::make_unique<library::WorkshopLibrary>(
                    library::WorkshopLibrary::Options{file, 3000, {}});
                settle();
                return;
            }
            std::error_code ec;
            for (const char *suffix : {"", "-wal", "-shm"}) {
                fs::remove(file.string() + suffix, ec);
            }
        } else {
            dir = fs::temp_directory_path() / ("orventa-bench-library-" + std::to_string(::getpid()));
            fs::create_directories(dir);
            file = dir / "workshop.sqlite";
        }
        lib = std::make_unique<library::WorkshopLibrary>(library::WorkshopLibrary::Options{
            file, 3000, [](const std::string &text) { std::fprintf(stderr, "%s\n", text.c_str()); }});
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
        // Files of an old parameter folder taken in, without a controller.
        for (int k = 0; k < kImportedFiles; ++k) {
            library::NewEvent e;
            e.Kind = library::EventKind::Import;
            e.Path = importedPath(k);
            e.After = imageOf(-1 - k, 0);
            e.TimeMs = 1'600'000'000'000 + k;
            batch.push_back(std::move(e));
        }
        lib->RecordAll(batch);
        if (keep) {
            std::ofstream(file.string() + ".cars") << cars;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "library: %d cars x %d snapshots generated in %.1f s\n", cars, kSnapshotsPerCar,
                     seconds);
        settle();
    }
    // The size as it settles: the last connection folds the write-ahead log into the file.
    void settle() {
        lib.reset();
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        lib = std::make_unique<library::WorkshopLibrary>(library::WorkshopLibrary::Options{file, 3000, {}});
        bytesPerSnapshot = static_cast<double>(size) / (static_cast<double>(cars) * kSnapshotsPerCar);
        std::fprintf(stderr,
                     "library: %d cars x %d snapshots; database %.1f MB, %.0f bytes per snapshot (the image "
                     "itself 258)\n",
                     cars, kSnapshotsPerCar, static_cast<double>(size) / 1e6, bytesPerSnapshot);
    }
    // The number of cars a kept library was generated for, noted beside it.
    static int generatedCars(const fs::path &file) {
        int n = 0;
        std::ifstream(file.string() + ".cars") >> n;
        return n;
    }
    ~Fixture() {
        lib.reset();
        std::error_code ec;
        if (!keep) {
            fs::remove_all(dir, ec);
        }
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

// A search that finds nothing: every car is looked at.
void BM_SearchNothing(benchmark::State &state) {
    auto &f = fixture();
    timed(state, 50, [&] {
        const auto found = f.lib->FindCars("no such car");
        if (!found.empty()) {
            state.SkipWithError("a search found what is not there");
        }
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

// `history`: the latest 50 events of every car.
void BM_LatestEvents(benchmark::State &state) {
    auto &f = fixture();
    timed(state, 50, [&] {
        library::EventFilter latest;
        latest.Limit = 50;
        const auto events = f.lib->Events(latest);
        if (events.size() != 50) {
            state.SkipWithError("the latest events are missing");
        }
    });
}

// The Workshop window opening: what its first search and timeline ask the library (the last seen
// 100 cars with their controllers, the last seen 100 controllers, the latest 200 events) and the
// timeline's texts (a write named by what it changed, here images of random bytes: every item).
void BM_WorkshopWindowOpens(benchmark::State &state) {
    auto &f = fixture();
    timed(state, 200, [&] {
        const auto cars = f.lib->FindCars("");
        const auto controllers = f.lib->FindControllers(std::nullopt);
        const auto events = f.lib->Events(library::EventFilter{});
        if (cars.size() != 100 || controllers.size() != 100 || events.size() != 200) {
            state.SkipWithError("the window's lists are short");
        }
        // The timeline's texts: each write by the items it changed, from its images.
        for (const auto &listed : events) {
            const auto full = library::IsWrite(listed.Kind) && listed.HasBefore && listed.HasAfter
                                  ? f.lib->EventById(listed.Id)
                                  : std::nullopt;
            benchmark::DoNotOptimize(library::EventSummaryText(full ? *full : listed));
            benchmark::DoNotOptimize(library::EventCheckText(listed));
        }
    });
}

// `history import` of a folder already taken in: each file is looked up ("already in the library?").
void BM_ImportKnownFile(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    timed(state, 20, [&] {
        const int k = (i++ * 7919) % kImportedFiles;
        if (!f.lib->HasEvent(library::EventKind::Import, importedPath(k), imageOf(-1 - k, 0))) {
            state.SkipWithError("an imported file was not found");
        }
    });
}

// A confirmed read recorded: controller, car, link and event with its image in one transaction.
void BM_RecordSnapshot(benchmark::State &state) {
    auto &f = fixture();
    int i = 0;
    // Dated before the generated visits, so that a kept library's latest events stay the generated ones.
    std::int64_t time = 1'500'000'000'000;
    timed(state, 5, [&] {
        if (!f.lib->Record(eventOf((i++ * 7919) % f.cars, 1, time += 1000))) {
            state.SkipWithError("the snapshot was not recorded");
        }
    });
}

BENCHMARK(BM_SearchCars)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMake)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNothing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarTimeline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerTimeline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatestEvents)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkshopWindowOpens)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportKnownFile)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSnapshot)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
