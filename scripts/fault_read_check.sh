#!/usr/bin/env bash
# Replays faulty lines against read-params: RUNS reads per fault setting against orventa-sim, each
# of which must either write a file equal to the controller's state (the working-time counters,
# which run on, left out) or write nothing and exit 1. Prints the counts per setting and exits 1 if
# any run exited 0 with a wrong item or wrote a file on failure.
#   scripts/fault_read_check.sh [CLI] [SIM] [RUNS]
# SETTINGS (one setting a line) replaces the default fault settings.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=${1:-$ROOT/build/release/apps/orventa-cli/orventa-cli}
SIM=${2:-$ROOT/build/release/apps/orventa-sim/orventa-sim}
RUNS=${3:-20}
set -- "$CLI" "$SIM"
source "$ROOT/tests/e2e/lib/cli_common.bash"

without_counters() { { head -c 70 "$1"; tail -c +79 "$1"; } | od -An -tx1 -v; }

start_sim clean --quiet
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/reference.secp" >/dev/null 2>"$WORK/reference.log" ||
    fail "read-params on a clean line: $(cat "$WORK/reference.log")"

bad=0
DEFAULT_SETTINGS="--drop 0.05
--corrupt 0.02
--drop 0.03 --corrupt 0.02 --wrong-echo 0.02 --unsolicited 0.02
--corrupt 0.10
--corrupt-same 0.10
--corrupt-same 0.01"
while IFS= read -r setting <&3; do
    [ -n "$setting" ] || continue
    ok=0 refused=0 wrong=0
    for run in $(seq 1 "$RUNS"); do
        name="f$run$RANDOM"
        # shellcheck disable=SC2086
        start_sim "$name" --quiet --seed "$run" $setting
        out="$WORK/$name.secp"
        "$CLI" --port "$SIM_PORT" read-params --out "$out" >"$WORK/$name.out" 2>"$WORK/$name.err"
        rc=$?
        if [ "$rc" -eq 0 ] && [ -f "$out" ] &&
            [ "$(without_counters "$out")" = "$(without_counters "$WORK/reference.secp")" ]; then
            ok=$((ok + 1))
        elif [ "$rc" -eq 1 ] && [ ! -e "$out" ]; then
            refused=$((refused + 1))
            # Why: a silent controller or the items without two agreeing replies.
            echo "refused ($setting, seed $run): $(grep -m1 -v '^  \|^reading' "$WORK/$name.err" | sed 's/^orventa-cli: //' | cut -c1-110)" >&2
        else
            wrong=$((wrong + 1))
            echo "WRONG ($setting, seed $run): exit $rc" >&2
            [ -f "$out" ] && "$CLI" diff "$out" "$WORK/reference.secp" >&2
        fi
        kill "${BACKGROUND_PIDS[-1]}" 2>/dev/null
        wait "${BACKGROUND_PIDS[-1]}" 2>/dev/null
    done
    echo "$setting: $ok equal files, $refused refused (exit 1, nothing written), $wrong wrong"
    [ "$wrong" -eq 0 ] || bad=1
done 3<<<"${SETTINGS:-$DEFAULT_SETTINGS}"
exit "$bad"
