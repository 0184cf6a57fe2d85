# Shared helpers of the orventa-cli end-to-end scripts (sourced, never run on its own).
# Every script gets $1 = orventa-cli and $2 = orventa-sim. Background programs are recorded and
# killed on exit; every script works in its own temporary directory. Waits are generous: the
# tests run on a loaded machine and assert no timing.

set -u

CLI=${1:?path of orventa-cli}
SIM=${2:?path of orventa-sim}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orventa-e2e.XXXXXX")
BACKGROUND_PIDS=()

cleanup() {
    local pid
    for pid in "${BACKGROUND_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${BACKGROUND_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*.log; do
        [ -f "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
    done
    exit 1
}

# start_sim NAME [sim options...]: starts orventa-sim with its port linked at $WORK/NAME and
# waits (up to 30 s) for the link to appear. Sets SIM_PORT to the link path.
start_sim() {
    local name=$1
    shift
    SIM_PORT="$WORK/$name"
    "$SIM" --link "$SIM_PORT" "$@" >"$WORK/$name.log" 2>&1 &
    BACKGROUND_PIDS+=($!)
    local i
    for i in $(seq 1 300); do
        [ -e "$SIM_PORT" ] && return 0
        kill -0 "${BACKGROUND_PIDS[-1]}" 2>/dev/null || fail "orventa-sim $name exited early"
        sleep 0.1
    done
    fail "orventa-sim $name did not create $SIM_PORT"
}

# expect_contains TEXT FILE
expect_contains() {
    grep -q -- "$1" "$2" || fail "'$1' not found in $2: $(head -c 400 "$2")"
}
