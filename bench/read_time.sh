#!/usr/bin/env bash
# read_time.sh [ORVENTA-CLI] [ORVENTA-SIM] [RUNS]
# The confirmed parameter read (`orventa-cli read-params`) against a simulator that paces its
# bytes at 57600 8N1. Every item needs two agreeing replies: the full read's clean reply counts as
# the first and the check after it asks each item once more, so its floor is the wire time of two
# passes over the controller, about 2.0 s (one pass about 1.0 s); the goal is 1.1 times that,
# 2.2 s (READ_GOAL_S). Also printed: the frames the read exchanged (as the simulator counts them,
# about 430 on a clean line) and their time on the wire at 6-byte requests and 6-byte replies, a
# lower bound, and the ratio to the two-pass floor. Median of RUNS.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build/release}
CLI=${1:-$build/apps/orventa-cli/orventa-cli}
SIM=${2:-$build/apps/orventa-sim/orventa-sim}
RUNS=${3:-3}
[ -x "$CLI" ] || { echo "read_time.sh: no orventa-cli at $CLI" >&2; exit 2; }
[ -x "$SIM" ] || { echo "read_time.sh: no orventa-sim at $SIM" >&2; exit 2; }
source "$here/lib/figures.bash"
source "$here/lib/paced_sim.bash"

: >"${TMPDIR:-/tmp}/orventa-read_time.$$"
results=${TMPDIR:-/tmp}/orventa-read_time.$$
for _ in $(seq 1 "$RUNS"); do
    (
        start_paced_sim read_time "$SIM"
        start=$(date +%s.%N)
        "$CLI" --port "$work/port" read-params --out "$work/read.secp" >"$work/read.out" 2>&1 || {
            echo "read_time.sh: read-params failed" >&2
            cat "$work/read.out" >&2
            exit 1
        }
        end=$(date +%s.%N)
        kill "$sim_pid"
        wait "$sim_pid" 2>/dev/null
        sim_pid=
        frames=$(sed -n 's/.*stopped after \([0-9]*\) frames.*/\1/p' "$work/sim.log")
        echo "$start $end $frames" >>"$results"
    ) || { rm -f "$results"; exit 1; }
done
line=$(awk '{ print $2 - $1, $3 }' "$results" | sort -n | awk '{ l[NR] = $0 } END { print l[int((NR + 1) / 2)] }')
rm -f "$results"
read -r seconds frames <<<"$line"
awk -v s="$seconds" -v f="$frames" -v runs="$RUNS" 'BEGIN {
    printf "read-params           %.2f s for %d frames (at least %.2f s on the wire); %.2f x the 2.0 s two-pass floor; median of %d\n", s, f, f * 12 * 10 / 57600, s / 2.0, runs
}'
figure "read-params, confirmed (2.0 s two-pass floor)" "$seconds" "${READ_GOAL_S:-2.2}" s
