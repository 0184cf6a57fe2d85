#!/usr/bin/env bash
# orventa-cli live against a simulator that drops replies or spoils their checksums: the failures
# are counted in their own column, the CSV still has one row per poll, and no accepted reading is
# garbage.
source "$(dirname "$0")/lib/cli_common.bash"

run_live() { # NAME SIM-OPTIONS...
    local name=$1
    shift
    start_sim "$name" "$@"
    "$CLI" --port "$SIM_PORT" live --count 200 --csv "$WORK/$name.csv" >"$WORK/$name.out" 2>"$WORK/$name-cli.log" ||
        fail "live ($name) exited with $?: $(cat "$WORK/$name-cli.log")"
    summary=$(tail -n 1 "$WORK/$name.out")
    [[ $summary =~ ^accepted\ ([0-9]+)\ rejected\ ([0-9]+)\ checksum\ ([0-9]+)\ rate\ [0-9.]+/s$ ]] ||
        fail "summary line ($name): '$summary'"
    accepted=${BASH_REMATCH[1]}
    rejected=${BASH_REMATCH[2]}
    checksum=${BASH_REMATCH[3]}
    [ $((accepted + rejected + checksum)) -eq 200 ] || fail "$name: counts do not add up to 200: '$summary'"
    [ "$(($(grep -vc '^#' "$WORK/$name.csv") - 1))" -eq 200 ] || fail "$name: CSV does not have 200 rows"
    [ "$(grep -c ',accepted,' "$WORK/$name.csv")" -eq "$accepted" ] || fail "$name: accepted rows differ from the count"
    [ "$(grep -c 'rpm' "$WORK/$name.out")" -eq "$accepted" ] || fail "$name: reading lines differ from the count"
    bash "$(dirname "$0")/lib/check_live_csv.sh" "$WORK/$name.csv" || fail "$name: CSV readings out of range"
}

run_live drop --drop 0.2
[ "$rejected" -gt 0 ] || fail "drop 0.2: no rejection counted"
[ "$accepted" -gt 0 ] || fail "drop 0.2: nothing accepted"
# A poll that was not accepted has empty readings.
awk -F, '/^#/ { next } ++n > 1 && $2 != "accepted" && $4 != "" { bad = 1 } END { exit bad }' "$WORK/drop.csv" ||
    fail "a failed poll carries readings"

run_live checksum --bad-checksum 0.2
[ "$checksum" -gt 0 ] || fail "bad-checksum 0.2: no checksum failure counted"
[ "$accepted" -gt 0 ] || fail "bad-checksum 0.2: nothing accepted"
echo PASS
