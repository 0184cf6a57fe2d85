#!/usr/bin/env bash
# window_rate.sh [ORVENTA] [ORVENTA-SIM] [SECONDS] [PAGE]
# The desktop program against a simulator that paces its bytes at 57600 8N1: the program answers
# Yes to autodetection, connects, reads the parameters and polls; from the first accepted frame on,
# for SECONDS, it counts the live ticks (--stats-after) and reports the frame rate against the
# nominal 40 a second (one poll every 25 ms), its processor time as a share of one core, its
# peak memory and the widgets it painted, with the page PAGE in front (TabSheet1, the readings, by default). Offscreen unless
# DISPLAY_MODE=xvfb (then under xvfb-run).
# SIMULATE=1 runs the program on its built-in simulator (--simulate, the simulator's thread counted
# in the program's processor time) instead of orventa-sim. MINIMIZED=1 brings the window up
# minimised (--minimized), PAGE still the current page. CPU_GOAL (percent of one core, 4 by
# default) is the processor share's goal; LABEL names the run in the figures.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build/release}
APP=${1:-$build/apps/orventa/orventa}
SIM=${2:-$build/apps/orventa-sim/orventa-sim}
SECONDS_MEASURED=${3:-10}
PAGE=${4:-TabSheet1}
LABEL=${LABEL:-$PAGE in front}
[ -x "$APP" ] || { echo "window_rate.sh: no orventa at $APP" >&2; exit 2; }
[ -x "$SIM" ] || { echo "window_rate.sh: no orventa-sim at $SIM" >&2; exit 2; }
APP=$(realpath "$APP")

source "$here/lib/figures.bash"
source "$here/lib/paced_sim.bash"
if [ "${SIMULATE:-0}" = 1 ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/orventa-window_rate.XXXXXX")
    sim_pid=
    trap 'paced_sim_cleanup' EXIT
    source_of_frames=(--simulate)
else
    start_paced_sim window_rate "$SIM"
    source_of_frames=(--port "COM1=$work/port")
fi

run=(timeout $((SECONDS_MEASURED + 120)) "$APP" "${source_of_frames[@]}" --autodetect yes --page "$PAGE"
     --stats-after $((SECONDS_MEASURED * 1000)))
[ "${MINIMIZED:-0}" = 1 ] && run+=(--minimized)
if [ "${DISPLAY_MODE:-offscreen}" = xvfb ]; then
    run=(xvfb-run -a "${run[@]}")
else
    export QT_QPA_PLATFORM=offscreen
fi
# The program's own files (language, layout) stay in the temporary directory.
(cd "$work" && HOME="$work" "${run[@]}") >"$work/app.out" 2>"$work/app.err" || {
    echo "window_rate.sh: orventa did not report a run" >&2
    cat "$work/app.out" "$work/app.err" >&2
    exit 1
}
summary=$(grep '^accepted ' "$work/app.out" | tail -n 1)
rate=$(sed -n 's/.* rate \([0-9.]*\)\/s.*/\1/p' <<<"$summary")
cpu=$(sed -n 's/.* cpu \([0-9.]*\)%.*/\1/p' <<<"$summary")
rss=$(sed -n 's/.* maxrss \([0-9]*\) kB.*/\1/p' <<<"$summary")
paints=$(sed -n 's/.* paints \([0-9]*\).*/\1/p' <<<"$summary")
echo "$summary"
awk -v rate="$rate" -v rss="$rss" -v s="$SECONDS_MEASURED" -v label="$LABEL" -v paints="${paints:-?}" 'BEGIN {
    printf "window frames/s %.1f of nominal 40.0 over %d s, %s; peak memory %.1f MB; %s widgets painted\n",
        rate, s, label, rss / 1024, paints
}'
figure_at_least "window frames/s, $LABEL" "$rate" 38 "/s"
figure "window cpu, $LABEL" "$cpu" "${CPU_GOAL:-4}" "%"
[ -n "${CPU_OUT:-}" ] && echo "$cpu" >"$CPU_OUT"
exit 0
