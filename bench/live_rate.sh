#!/usr/bin/env bash
# live_rate.sh [ORVENTA-CLI] [ORVENTA-SIM] [POLLS]
# The live poll against a simulator that paces its bytes at 57600 8N1: frames per second against
# the nominal 40 (one poll every 25 ms), and the measured exchange time against the 12.7 ms that
# the 73 bytes of one exchange (6 request + 67 reply, 10 bits each) need on the wire.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build/release}
CLI=${1:-$build/apps/orventa-cli/orventa-cli}
SIM=${2:-$build/apps/orventa-sim/orventa-sim}
POLLS=${3:-400}
[ -x "$CLI" ] || { echo "live_rate.sh: no orventa-cli at $CLI" >&2; exit 2; }
[ -x "$SIM" ] || { echo "live_rate.sh: no orventa-sim at $SIM" >&2; exit 2; }

source "$here/lib/paced_sim.bash"
start_paced_sim live_rate "$SIM"

"$CLI" --port "$work/port" live --count "$POLLS" >"$work/live.out" 2>"$work/live.err" || {
    echo "live_rate.sh: orventa-cli live failed" >&2
    cat "$work/live.err" >&2
    exit 1
}
summary=$(grep '^accepted ' "$work/live.out" | tail -n 1)
exchange=$(grep '^exchange ' "$work/live.out" | tail -n 1)
rate=$(sed -n 's/.* rate \([0-9.]*\)\/s$/\1/p' <<<"$summary")
mean=$(sed -n 's/^exchange mean \([0-9.]*\) ms.*/\1/p' <<<"$exchange")
awk -v polls="$POLLS" -v rate="$rate" -v mean="$mean" -v summary="$summary" -v exchange="$exchange" 'BEGIN {
    wire = 73 * 10 / 57600 * 1000
    printf "polls                 %d\n", polls
    printf "%s\n%s\n", summary, exchange
    printf "frames/s              %.1f of nominal 40.0  (ratio %.2f)\n", rate, rate / 40
    printf "exchange time         %.1f ms of %.1f ms on the wire  (ratio %.2f)\n", mean, wire, mean / wire
}'
