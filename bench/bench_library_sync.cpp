// The shared workshop library: a sync of 10,000 events with a PostgreSQL server of the benchmark's
// own on the loopback address (started and stopped here, as the tests do). Measured per event: this
// PC's events sent (each batch one transaction, then marked sent here, and taken back once as known),
// and another PC taking them all into its empty library. `ratio` is the mean time per event over its
// goal (below 1 meets it). ORVENTA_BENCH_SYNC_EVENTS sets another number of events.

#include "library/outbox.h"
#include "library/postgres_store.h"
#include "library/workshop_library.h"
#include "support/test_postgres.h"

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

constexpr double kSendGoalMs = 0.1;    // per event: 10,000 events in a second
constexpr double kReceiveGoalMs = 0.1; // likewise

int eventCount() {
    const char *text = std::getenv("ORVENTA_BENCH_SYNC_EVENTS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 10000;
}

library::SnapshotBytes imageOf(int n) {
    library::SnapshotBytes bytes{};
    std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u;
    for (auto &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

// 500 cars seen 20 times each: reads, and a write with both images every fourth visit.
std::vector<library::NewEvent> events(int count) {
    std::vector<library::NewEvent> list;
    std::int64_t time = 1'700'000'000'000;
    for (int i = 0; i < count; ++i) {
        library::NewEvent e;
        const int car = i % 500;
        e.Kind = i % 4 == 3 ? library::EventKind::FileWrite : library::EventKind::Read;
        e.Controller = library::ControllerFacts{static_cast<std::uint16_t>(car), 0x43, 17};
        e.Car = library::CarFacts{"WA " + std::to_string(10000 + car), "Skoda", "Octavia", "2024-05-14",
                                  "Serwis"};
        e.TimeMs = time += 1000;
        e.Summary = "full read, confirmed";
        if (e.Kind == library::EventKind::FileWrite) {
            e.Before = imageOf(i - 1);
            e.Details = "word 1 GasEnrichment: before +0 %, after +20 %";
        }
        e.After = imageOf(i);
        list.push_back(std::move(e));
    }
    return list;
}

struct Server {
    testing::TestPostgres pg;
    bool ready = false;
    std::string passFile;
    Server() {
        if (!pg.Ok()) {
            std::fprintf(stderr, "library sync: %s\n", pg.Why().c_str());
            return;
        }
        ready = pg.Sql("CREATE DATABASE shop") && pg.Sql(std::string(library::ServerSetupSql()), "shop") &&
                pg.Sql("CREATE ROLE bay LOGIN PASSWORD 'bay-pass' IN ROLE orventa_workshop", "shop");
        passFile = pg.WritePasswordFile({"127.0.0.1:" + std::to_string(pg.Port()) + ":*:bay:bay-pass"});
        ::setenv("PGPASSFILE", passFile.c_str(), 1);
    }
};

Server &server() {
    static Server s;
    return s;
}

// A PC's library in a folder of its own, removed with it.
struct Pc {
    fs::path dir;
    std::unique_ptr<library::WorkshopLibrary> lib;
    explicit Pc(const std::string &name) {
        dir = fs::temp_directory_path() / ("orventa-bench-sync-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        lib = std::make_unique<library::WorkshopLibrary>(
            library::WorkshopLibrary::Options{dir / "workshop.sqlite", 3000, {}}, name);
    }
    ~Pc() {
        lib.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void report(benchmark::State &state, double totalSeconds, int count, double goalMs) {
    const double perEventMs = totalSeconds * 1000 / static_cast<double>(state.iterations()) / count;
    state.counters["events"] = count;
    state.counters["mean_ms"] = perEventMs;
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio"] = perEventMs / goalMs;
}

// One PC sends all its events to an empty server.
void BM_SyncSend(benchmark::State &state) {
    auto &s = server();
    if (!s.ready) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    const int count = eventCount();
    const auto list = events(count);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.pg.Sql("TRUNCATE events RESTART IDENTITY", "shop");
        Pc pc("BAY-1");
        pc.lib->RecordAll(list);
        library::PostgresStore store({s.pg.Uri("shop", "bay"), 3});
        library::Outbox outbox(*pc.lib, store);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const auto result = outbox.Sync();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (!result.Done || result.Sent != count || result.Waiting != 0) {
            state.SkipWithError(("the sync failed: " + result.ProblemText).c_str());
            return;
        }
    }
    report(state, total, count, kSendGoalMs);
}

// Another PC takes every one of them into its empty library.
void BM_SyncReceive(benchmark::State &state) {
    auto &s = server();
    if (!s.ready) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    const int count = eventCount();
    {
        s.pg.Sql("TRUNCATE events RESTART IDENTITY", "shop");
        Pc sender("BAY-1");
        sender.lib->RecordAll(events(count));
        library::PostgresStore store({s.pg.Uri("shop", "bay"), 3});
        library::Outbox(*sender.lib, store).Sync();
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pc pc("BAY-2");
        library::PostgresStore store({s.pg.Uri("shop", "bay"), 3});
        library::Outbox outbox(*pc.lib, store);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const auto result = outbox.Sync();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (!result.Done || result.Received != count) {
            state.SkipWithError(("the sync failed: " + result.ProblemText).c_str());
            return;
        }
    }
    report(state, total, count, kReceiveGoalMs);
}

BENCHMARK(BM_SyncSend)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncReceive)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
