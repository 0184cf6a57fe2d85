#!/usr/bin/env bash
# adapter_timing.sh [ORVENTA-CLI] [ORVENTA-SIM] [POLLS]
# The link as on a real cable and through a USB serial adapter: orventa-sim --cable takes each
# request at the line's pace and sends each reply at it; --usb-latency MS holds reply bytes as an
# adapter does (62-byte packets, or the latency timer: 16 ms is the FTDI default, 1 ms what the
# driver's low-latency flag sets). For each of --cable, --cable --usb-latency 16 and
# --cable --usb-latency 1 it measures the live poll (frames per second and the exchange time),
# the confirmed parameter read (read-params) and the programming of a parameter file with its
# read-back (write-params), each against its floor:
#
#   request        6 bytes x 173.6 us (57600 baud 8N1) = 1.04 ms
#   turnaround     0.5 ms, the simulated controller's
#   reply          its bytes at 173.6 us each; through an adapter the last packet waits for the
#                  latency timer, started by its first byte (67-byte live reply, 16 ms: 26.9 ms)
#   pauses         the protocol's fixed pauses, as the program reports them (--timing)
#
# A floor adds these up for the frames the simulator counted, by letter; its goal allows the
# receive loop's lag on top, two 2 ms polls per reply (the loop always polls once more after the
# last byte). The live rate's ceiling is 40/s or what one exchange's floor allows, whichever is
# lower; its goal is what the exchange's goal allows.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build/release}
CLI=${1:-$build/apps/orventa-cli/orventa-cli}
SIM=${2:-$build/apps/orventa-sim/orventa-sim}
POLLS=${3:-400}
[ -x "$CLI" ] || { echo "adapter_timing.sh: no orventa-cli at $CLI" >&2; exit 2; }
[ -x "$SIM" ] || { echo "adapter_timing.sh: no orventa-sim at $SIM" >&2; exit 2; }
source "$here/lib/figures.bash"

work=$(mktemp -d "${TMPDIR:-/tmp}/orventa-adapter_timing.XXXXXX")
sim_pid=
cleanup() {
    [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_sim() {
    rm -f "$work/port"
    "$SIM" "$@" --link "$work/port" >"$work/sim.log" 2>&1 &
    sim_pid=$!
    for _ in $(seq 1 300); do
        [ -e "$work/port" ] && return 0
        sleep 0.1
    done
    echo "adapter_timing.sh: the simulator did not start" >&2
    cat "$work/sim.log" >&2
    exit 1
}

stop_sim() {
    kill "$sim_pid"
    wait "$sim_pid" 2>/dev/null
    sim_pid=
}

# floor LATENCY_MS PAUSES_MS "LETTER COUNT ..." -> floor_ms replies
floor() {
    awk -v L="$1" -v pauses="$2" -v counts="$3" 'function hold(n,   T, P, first, last, ends, release) {
        T = 10 / 57.6; P = 62
        if (L == 0) return n * T
        for (first = 1; first <= n; first = last + 1) {
            ends = first * T + L
            for (last = first; last + 1 <= n && last + 1 - first + 1 <= P && (last + 1) * T <= ends; last++);
            release = (last - first + 1 == P) ? last * T : ends
        }
        return release
    }
    BEGIN {
        T = 10 / 57.6
        bytes["V"] = 67; bytes["I"] = 5
        split("d P } L 2", six, " "); for (i in six) bytes[six[i]] = 6
        n = split(counts, w, " ")
        total = pauses; replies = 0
        for (i = 1; i + 1 <= n; i += 2) {
            letter = w[i]; count = w[i + 1]
            total += count * 6 * T
            if (letter in bytes) { total += count * (0.5 + hold(bytes[letter])); replies += count }
        }
        printf "%.1f %d\n", total, replies
    }'
}

configs=("--cable" "--cable --usb-latency 16" "--cable --usb-latency 1")
for config in "${configs[@]}"; do
    latency=$(sed -n 's/.*--usb-latency \([0-9]*\).*/\1/p' <<<"$config")
    latency=${latency:-0}
    label="sim $config"
    echo "-- $label"

    # The live poll.
    start_sim $config
    "$CLI" --port "$work/port" live --count "$POLLS" >"$work/live.out" 2>"$work/live.err" || {
        echo "adapter_timing.sh: live failed" >&2
        cat "$work/live.err" >&2
        exit 1
    }
    stop_sim
    rate=$(sed -n 's/.* rate \([0-9.]*\)\/s$/\1/p' "$work/live.out" | tail -n 1)
    mean=$(sed -n 's/^exchange mean \([0-9.]*\) ms.*/\1/p' "$work/live.out" | tail -n 1)
    read -r exchange_floor _ <<<"$(floor "$latency" 0 "V 1")"
    exchange_goal=$(awk -v f="$exchange_floor" 'BEGIN { print f + 4 }')
    ceiling=$(awk -v f="$exchange_floor" 'BEGIN { r = 1000 / f; print (r > 40 ? 40 : r) }')
    rate_goal=$(awk -v g="$exchange_goal" 'BEGIN { r = 1000 / g; print (r > 40 ? 40 : r) }')
    printf "  live: %s frames/s (ceiling %.1f), exchange %s ms (floor %.1f ms)\n" "$rate" "$ceiling" "$mean" \
        "$exchange_floor"
    figure "live exchange, $config" "$mean" "$exchange_goal" ms
    figure_at_least "live rate, $config" "$rate" "$rate_goal" "/s"

    # The confirmed read, then the file it wrote programmed back with its read-back.
    for command in read write; do
        start_sim $config
        start=$(date +%s.%N)
        if [ "$command" = read ]; then
            "$CLI" --timing --port "$work/port" read-params --out "$work/read.secp" >"$work/$command.out" 2>&1
        else
            "$CLI" --timing --port "$work/port" write-params --yes "$work/read.secp" >"$work/$command.out" 2>&1
        fi || {
            echo "adapter_timing.sh: $command-params failed" >&2
            cat "$work/$command.out" >&2
            exit 1
        }
        end=$(date +%s.%N)
        stop_sim
        pauses=$(sed -n 's/^timing: pauses \([0-9]*\) ms.*/\1/p' "$work/$command.out")
        counts=$(sed -n 's/.*frames by letter: //p' "$work/sim.log")
        frames=$(sed -n 's/.*stopped after \([0-9]*\) frames.*/\1/p' "$work/sim.log")
        read -r floor_ms replies <<<"$(floor "$latency" "${pauses:-0}" "$counts")"
        seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')
        goal=$(awk -v f="$floor_ms" -v r="$replies" 'BEGIN { print (f + r * 4) / 1000 }')
        printf "  %s-params: %.2f s for %d frames (%d with a reply), floor %.2f s of which pauses %.2f s\n" \
            "$command" "$seconds" "$frames" "$replies" "$(awk -v f="$floor_ms" 'BEGIN { print f / 1000 }')" \
            "$(awk -v p="${pauses:-0}" 'BEGIN { print p / 1000 }')"
        figure "$command-params, $config" "$seconds" "$goal" s
    done
done
