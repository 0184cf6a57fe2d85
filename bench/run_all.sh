#!/usr/bin/env bash
# run_all.sh: builds the release preset's programs and benchmarks, measures every figure that has a
# goal and prints each with its goal and ratio (value / goal; for a rate, goal / value), then a
# verdict: the exit status is 1 when any figure is over its goal by more than 20 % (the allowance
# for a noisy machine; measure on a quiet one), 0 otherwise. Not run by ./test.sh.
#
# Figures: one live frame's display update with the readings and the oscilloscope page in front
# (median and 99th percentile, in memory); the desktop program's frame rate and processor share
# against orventa-sim --baud-timing on the readings, the oscilloscope and a page without live
# displays, with the window minimised (readings page current), and on its built-in simulator
# (--simulate); the window shown after the splash wait;
# the confirmed parameter read against its wire floor; the live poll, the confirmed read and
# write-params as on a cable and through a USB adapter (16 ms and 1 ms latency timer), each against
# its floor from frames, bytes and pauses; the map-tuning estimate of a 3-hour drive and the
# remaining map error after three rounds of tuning on the simulator's tuning car.
# the workshop library (below); a 3-hour and a 12-hour datalog read and analysed (time, peak memory
# against the file, longest step) and opened in the drive-analysis window (its longest freeze).
#
# The workshop library at LIBRARY_CARS (100,000) cars with 20 snapshots each: `history` (the latest
# events, a car, a serial number, searches), the Workshop window's opening, `history import` of a
# file already known and a snapshot recorded. The library (about 1 GB at 100,000 cars) is generated
# once into the build folder and used again by later runs.
#
# BUILD_DIR=<dir> uses an already configured build directory instead of the preset's;
# SECONDS_MEASURED (10) and RUNS (5) set the length of the window runs and the start-ups.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
if [ -n "${BUILD_DIR:-}" ]; then
    build=$BUILD_DIR
    cmake -S "$root" -B "$build" -DORVENTA_BUILD_UI=ON -DORVENTA_BUILD_BENCH=ON >/dev/null
else
    build=$root/build/release
    (cd "$root" && cmake --preset release -DORVENTA_BUILD_UI=ON -DORVENTA_BUILD_BENCH=ON >/dev/null)
fi
cmake --build "$build" --target orventa orventa-cli orventa-sim bench_display_update bench_library bench_map_tuning \
    bench_drive_analysis bench_analysis_window $(grep -q '^ORVENTA_HAVE_LIBPQ:INTERNAL=ON' "$build/CMakeCache.txt" 2>/dev/null && echo bench_library_sync) -j"${JOBS:-2}" >/dev/null
export BUILD_DIR=$build
app=$build/apps/orventa/orventa
cli=$build/apps/orventa-cli/orventa-cli
sim=$build/apps/orventa-sim/orventa-sim
seconds=${SECONDS_MEASURED:-10}

source "$here/lib/figures.bash"
FIGURES_FILE=$(mktemp "${TMPDIR:-/tmp}/orventa-figures.XXXXXX")
out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench.XXXXXX.json")
cpu_file=$(mktemp "${TMPDIR:-/tmp}/orventa-cpu.XXXXXX")
trap 'rm -f "$out" "$FIGURES_FILE" "$cpu_file"' EXIT
export FIGURES_FILE

echo "load before: $(uptime | sed 's/.*load average/load average/')"

echo "== display of one accepted frame (in memory, offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_display_update" --benchmark_min_time=2 \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" >"$cpu_file" <<'PY'
import json, sys
rows = {
    "BM_AcceptedFrame/readings:0/manual_time": "readings page",
    "BM_AcceptedFrame/oscilloscope:1/manual_time": "oscilloscope page",
    "BM_AcceptedFrameRenderAll/manual_time": "all three pages rendered",
    "BM_ExchangeOnly/manual_time": "the exchange alone",
    "BM_AcceptedFrameRecording/manual_time": "readings page, recording",
}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    label = rows.get(b["name"], b["name"])
    paints = f", {b['paints']:.1f} paints" if "paints" in b else ""
    print(f"# {label:28s} median {b['median_ms']:.3f} ms p99 {b['p99_ms']:.3f} ms;"
          f" main thread cpu {b['cpu_time'] / 1000.0:.3f} ms{paints}")
    if b["name"].startswith("BM_AcceptedFrame/"):
        print(f"{label}\t{b['median_ms']}\t{b['p99_ms']}")
PY
grep '^#' "$cpu_file" | sed 's/^# /  /'
grep -v '^#' "$cpu_file" | while IFS=$'\t' read -r label median p99; do
    figure "display frame, $label, median" "$median" 0.5 ms
    figure "display frame, $label, p99" "$p99" 2 ms
done

echo "== the desktop program polling orventa-sim --baud-timing for $seconds s"
LABEL="readings page" CPU_OUT="$cpu_file" "$here/window_rate.sh" "$app" "$sim" "$seconds" TabSheet1
external=$(cat "$cpu_file")
LABEL="oscilloscope page" "$here/window_rate.sh" "$app" "$sim" "$seconds" TabSheet2
LABEL="page without live displays" CPU_GOAL=2 "$here/window_rate.sh" "$app" "$sim" "$seconds" TabSheet3
LABEL="window minimised" CPU_GOAL=2 MINIMIZED=1 "$here/window_rate.sh" "$app" "$sim" "$seconds" TabSheet1
echo "== the desktop program on its built-in simulator, readings page"
LABEL="built-in simulator" SIMULATE=1 CPU_GOAL=$(awk -v e="$external" 'BEGIN { print e + 2 }') \
    CPU_OUT="$cpu_file" "$here/window_rate.sh" "$app" "$sim" "$seconds" TabSheet1
builtin=$(cat "$cpu_file")
figure "built-in simulator's extra processor share" \
    "$(awk -v b="$builtin" -v e="$external" 'BEGIN { d = b - e; print (d > 0 ? d : 0) }')" 2 "%"

echo "== start-up"
"$here/startup.sh" "$app" "${RUNS:-5}"

echo "== confirmed parameter read"
"$here/read_time.sh" "$cli" "$sim"

echo "== on a cable and through a USB adapter (orventa-sim --cable, --usb-latency 16 and 1)"
"$here/adapter_timing.sh" "$cli" "$sim"

cars=${LIBRARY_CARS:-100000}
echo "== the workshop library at $cars cars with 20 snapshots each (generated once, takes a while)"
lib_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-library.XXXXXX.json")
trap 'rm -f "$out" "$FIGURES_FILE" "$cpu_file" "$lib_out"' EXIT
ORVENTA_BENCH_CARS=$cars ORVENTA_BENCH_LIBRARY="$build/bench-library-$cars.sqlite" \
    "$build/bench/bench_library" --benchmark_min_time=1 --benchmark_out="$lib_out" --benchmark_out_format=json \
    2>&1 >/dev/null | grep '^library:' || true
python3 - "$lib_out" >"$cpu_file" <<'PY'
import json, sys
labels = {
    "BM_SearchCars/manual_time": "library: search by part of a registration",
    "BM_SearchMake/manual_time": "library: search by make",
    "BM_SearchNothing/manual_time": "library: search that finds nothing",
    "BM_LatestEvents/manual_time": "library: history, the latest events",
    "BM_WorkshopWindowOpens/manual_time": "library: the Workshop window's lists",
    "BM_ImportKnownFile/manual_time": "library: import of a file already known",
    "BM_CarTimeline/manual_time": "library: a car's timeline",
    "BM_ControllerTimeline/manual_time": "library: a controller's timeline",
    "BM_RecordSnapshot/manual_time": "library: a snapshot recorded",
}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print(f"{labels.get(b['name'], b['name'])}\t{b['mean_ms']}\t{b['goal_ms']}")
PY
while IFS=$'\t' read -r label value goal; do
    figure "$label" "$value" "$goal" ms
done <"$cpu_file"

echo "== drive analysis: 3-hour and 12-hour datalogs (generated first)"
drive_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-drive.XXXXXX.json")
window_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-window.XXXXXX.json")
trap 'rm -f "$out" "$FIGURES_FILE" "$cpu_file" "$lib_out" "$drive_out" "$window_out"' EXIT
"$build/bench/bench_drive_analysis" --benchmark_out="$drive_out" --benchmark_out_format=json >/dev/null 2>&1 || true
"$build/bench/bench_analysis_window" --benchmark_out="$window_out" --benchmark_out_format=json >/dev/null 2>&1 || true
python3 - "$drive_out" "$window_out" >"$cpu_file" <<'PY'
import json, sys
for path in sys.argv[1:]:
    for b in json.load(open(path))["benchmarks"]:
        hours = b["name"].split("/")[1]
        if "analysis_ratio" in b:
            if hours == "3":  # the time goal is the 3-hour log's
                print(f"drive {hours} h: read and analysed\t{b['read_s'] + b['analyse_s']}\t1\ts")
            print(f"drive {hours} h: reader's peak memory / file\t{b['peak_MiB'] / b['file_MiB']}\t0.3\tx")
            print(f"drive {hours} h: longest step\t{b['longest_step_ms']}\t100\tms")
        if "longest_freeze_ms" in b:
            print(f"drive {hours} h: window's longest freeze\t{b['longest_freeze_ms']}\t100\tms")
PY
while IFS=$'\t' read -r label value goal unit; do
    figure "$label" "$value" "$goal" "$unit"
done <"$cpu_file"

if [ -x "$build/bench/bench_library_sync" ]; then
    echo "== the shared library: a sync of 10,000 events with a PostgreSQL server of its own"
    sync_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-sync.XXXXXX.json")
    "$build/bench/bench_library_sync" --benchmark_out="$sync_out" --benchmark_out_format=json \
        2>&1 >/dev/null | grep '^library sync:' || true
    python3 - "$sync_out" >"$cpu_file" <<'PY'
import json, sys
labels = {
    "BM_SyncSend/iterations:3/manual_time": "library sync: an event sent (of 10,000)",
    "BM_SyncReceive/iterations:3/manual_time": "library sync: an event received (of 10,000)",
}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "mean_ms" in b:
        print(f"{labels.get(b['name'], b['name'])}\t{b['mean_ms']}\t{b['goal_ms']}")
PY
    rm -f "$sync_out"
    while IFS=$'\t' read -r label value goal; do
        figure "$label" "$value" "$goal" ms
    done <"$cpu_file"
fi

echo "== map tuning from drives on the simulator's tuning car"
tuning_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-tuning.XXXXXX.json")
trap 'rm -f "$out" "$FIGURES_FILE" "$cpu_file" "$lib_out" "$tuning_out"' EXIT
"$build/bench/bench_map_tuning" --benchmark_out="$tuning_out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$tuning_out" >"$cpu_file" <<'PY'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith("BM_EstimateThreeHourDrive"):
        print(f"map tuning: estimate of a 3-hour drive\t{b['real_time']}\t1000\tms")
    if b["name"].startswith("BM_TuningLoop"):
        print(f"  (remaining error: {b['error_pct_0']:.1f} % before, then {b['error_pct_1']:.1f}, "
              f"{b['error_pct_2']:.1f}, {b['error_pct_3']:.1f} % after each round)", file=sys.stderr)
        print(f"map tuning: remaining error after 3 rounds\t{b['error_pct_3']}\t2\t%")
PY
while IFS=$'\t' read -r label value goal unit; do
    figure "$label" "$value" "$goal" "$unit"
done <"$cpu_file"

echo "load after: $(uptime | sed 's/.*load average/load average/')"
echo "== verdict (a figure more than 20 % over its goal fails)"
awk -F'\t' '{
    ratio = ($3 > 0 ? $2 / $3 : 0)
    verdict = (ratio > 1.2 ? "OVER" : "ok")
    if (ratio > 1.2) over++
    printf "%-4s %-52s ratio %.2f\n", verdict, $1, ratio
} END {
    printf "%d of %d figures over their goal by more than 20 %%\n", over, NR
    exit over > 0 ? 1 : 0
}' "$FIGURES_FILE"
