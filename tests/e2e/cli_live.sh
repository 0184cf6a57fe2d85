#!/usr/bin/env bash
# orventa-cli live --count 200 --csv against a clean orventa-sim: nearly every poll is accepted,
# the CSV has a header and one row per poll, and every reading is within the engine's ranges.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl

"$CLI" --port "$SIM_PORT" live --count 200 --csv "$WORK/live.csv" >"$WORK/live.out" 2>"$WORK/live.log" ||
    fail "live exited with $?: $(cat "$WORK/live.log")"

summary=$(tail -n 1 "$WORK/live.out")
[[ $summary =~ ^accepted\ ([0-9]+)\ rejected\ ([0-9]+)\ checksum\ ([0-9]+)\ rate\ [0-9.]+/s$ ]] ||
    fail "summary line: '$summary'"
accepted=${BASH_REMATCH[1]}
rejected=${BASH_REMATCH[2]}
checksum=${BASH_REMATCH[3]}
[ $((accepted + rejected + checksum)) -eq 200 ] || fail "counts do not add up to 200: '$summary'"
[ "$accepted" -ge 195 ] || fail "only $accepted of 200 frames accepted"

# One reading line per accepted frame.
lines=$(grep -c 'rpm' "$WORK/live.out")
[ "$lines" -eq "$accepted" ] || fail "$lines reading lines for $accepted accepted frames"

rows=$(($(grep -vc '^#' "$WORK/live.csv") - 1))
[ "$rows" -eq 200 ] || fail "CSV has $rows data rows, expected 200"
head -n 1 "$WORK/live.csv" | grep -q '^# orventa datalog,2$' || fail "datalog line: $(head -n 1 "$WORK/live.csv")"
grep -v '^#' "$WORK/live.csv" | head -n 1 | grep -q '^poll,status,time_s,rpm,' ||
    fail "CSV column line: $(grep -v '^#' "$WORK/live.csv" | head -n 1)"

bash "$(dirname "$0")/lib/check_live_csv.sh" "$WORK/live.csv" || fail "CSV readings out of range"
echo PASS
