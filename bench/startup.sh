#!/usr/bin/env bash
# startup.sh [ORVENTA] [RUNS]
# Start-up of the desktop program, offscreen, without a controller: the time from exec to the
# splash picture on screen (the first shown window) and to the main window, which follows the
# splash's fixed 750 ms, as the program reports them (--stats-after); the median of RUNS starts.
# The figure with a goal: how long after the splash wait ends the main window is shown.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build}
APP=${1:-$build/apps/orventa/orventa}
RUNS=${2:-5}
[ -x "$APP" ] || { echo "startup.sh: no orventa at $APP" >&2; exit 2; }
APP=$(realpath "$APP")

work=$(mktemp -d "${TMPDIR:-/tmp}/orventa-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
for _ in $(seq 1 "$RUNS"); do
    (cd "$work" && HOME="$work" timeout 60 "$APP" --autodetect no --quit-after 0 --stats-after 1000) \
        2>>"$work/err" | grep '^shown ' >>"$work/shown"
done
[ -s "$work/shown" ] || { echo "startup.sh: orventa reported no start-up" >&2; cat "$work/err" >&2; exit 1; }
source "$here/lib/figures.bash"
sort -n -k3 "$work/shown" | awk -v runs="$RUNS" '{ s[NR] = $3; w[NR] = $6 } END {
    m = int((NR + 1) / 2)
    printf "start-up to splash    %d ms, to main window %d ms (750 ms of it the splash wait); median of %d\n", s[m], w[m], NR
}'
after=$(awk '{ print $6 - $3 - 750 }' "$work/shown" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
figure "start-up, window after the splash wait" "$after" 100 ms
