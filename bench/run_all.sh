#!/usr/bin/env bash
# run_all.sh: builds the release preset's programs and benchmarks and prints the figures of the
# desktop program with their targets and ratios: one live frame's display update (median and 99th
# percentile), the frame rate and processor share against orventa-sim --baud-timing, start-up and
# peak memory; the workshop library's search, timelines and recording at 10,000 cars with 20
# snapshots each, and its size per snapshot. BUILD_DIR=<dir> uses an already configured build directory instead of the preset's.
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
cmake --build "$build" --target orventa orventa-sim bench_display_update bench_library -j"${JOBS:-2}" >/dev/null
export BUILD_DIR=$build

echo "load: $(uptime | sed 's/.*load average/load average/')"
out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench.XXXXXX.json")
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$build/bench/bench_display_update" --benchmark_min_time=2 \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, sys
rows = {
    "BM_AcceptedFrame/readings:0/manual_time": ("frame, readings page in front", True),
    "BM_AcceptedFrame/oscilloscope:1/manual_time": ("frame, oscilloscope page in front", True),
    "BM_AcceptedFrameRenderAll/manual_time": ("frame, all three pages rendered", False),
    "BM_ExchangeOnly/manual_time": ("of a frame the exchange (in memory)", False),
}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    label, target = rows.get(b["name"], (b["name"], False))
    cpu = b["cpu_time"] / 1000.0  # the benchmark reports microseconds
    against = f" (target 1 ms, ratio {b['median_ms']:.2f})" if target else " (no target)"
    paints = f", {b['paints']:.1f} paints" if "paints" in b else ""
    print(f"display {label:36s} median {b['median_ms']:.3f} ms p99 {b['p99_ms']:.3f} ms{against};"
          f" main thread cpu {cpu:.3f} ms{paints}")
PY
for page in TabSheet1 TabSheet2; do
    "$here/window_rate.sh" "$build/apps/orventa/orventa" "$build/apps/orventa-sim/orventa-sim" "${SECONDS_MEASURED:-10}" "$page"
done
"$here/startup.sh" "$build/apps/orventa/orventa" "${RUNS:-5}"

# The workshop library: generated into a temporary database (it takes a while), then measured.
lib_out=$(mktemp "${TMPDIR:-/tmp}/orventa-bench-library.XXXXXX.json")
trap 'rm -f "$out" "$lib_out"' EXIT
"$build/bench/bench_library" --benchmark_min_time=1 --benchmark_out="$lib_out" --benchmark_out_format=json \
    2>&1 >/dev/null | grep '^library:'
python3 - "$lib_out" <<'PY'
import json, sys
labels = {
    "BM_SearchCars/manual_time": "search by part of a registration",
    "BM_SearchMake/manual_time": "search by make (first 100 of 1,250)",
    "BM_CarTimeline/manual_time": "a car's timeline (history --car)",
    "BM_ControllerTimeline/manual_time": "a controller's timeline (--serial)",
    "BM_RecordSnapshot/manual_time": "a snapshot recorded",
}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    print(f"library {labels.get(b['name'], b['name']):38s} mean {b['mean_ms']:.3f} ms"
          f" (goal {b['goal_ms']:.0f} ms, ratio {b['ratio']:.3f})")
PY
