#!/usr/bin/env bash
# A datalog recorded by `orventa-cli live --csv` against orventa-sim: `replay` prints the very
# lines live printed; `datalog-stats` sums it up; a truncated or garbled copy is refused with its
# line number; a recording killed without warning keeps all but its last second.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl

"$CLI" --port "$SIM_PORT" live --count 120 --csv "$WORK/drive.csv" >"$WORK/live.out" 2>"$WORK/live.log" ||
    fail "live exited with $?: $(cat "$WORK/live.log")"
"$CLI" replay "$WORK/drive.csv" >"$WORK/replay.out" 2>"$WORK/replay.log" || fail "replay exited with $?"
# Same readings line for line (the time column counts from slightly different starts).
grep rpm "$WORK/live.out" | cut -d' ' -f2- >"$WORK/live.lines"
cut -d' ' -f2- "$WORK/replay.out" >"$WORK/replay.lines"
[ -s "$WORK/replay.lines" ] || fail "replay printed nothing"
diff -q "$WORK/live.lines" "$WORK/replay.lines" >/dev/null ||
    fail "replay differs from live: $(diff "$WORK/live.lines" "$WORK/replay.lines" | head -n 4)"

"$CLI" datalog-stats "$WORK/drive.csv" >"$WORK/stats.out" 2>"$WORK/stats.log" || fail "datalog-stats exited with $?"
expect_contains '^polls 120 accepted ' "$WORK/stats.out"
expect_contains '^on gas [0-9.]* s (' "$WORK/stats.out"
grep -Eq '^rpm +[0-9.]+ +[0-9.]+ +[0-9.]+  rpm$' "$WORK/stats.out" || fail "no rpm line: $(cat "$WORK/stats.out")"

# A copy cut in the middle of a row, and one with a garbled word.
lines=$(wc -l <"$WORK/drive.csv")
head -c $(($(stat -c %s "$WORK/drive.csv") - 7)) "$WORK/drive.csv" >"$WORK/cut.csv"
"$CLI" replay "$WORK/cut.csv" >/dev/null 2>"$WORK/cut.err" && fail "a truncated datalog was replayed"
expect_contains "line $lines: .*truncated" "$WORK/cut.err"
sed '20s/,\([0-9]*\)$/,x\1/' "$WORK/drive.csv" >"$WORK/garbled.csv"
"$CLI" datalog-stats "$WORK/garbled.csv" >/dev/null 2>"$WORK/garbled.err" && fail "a garbled datalog was read"
expect_contains "line 20: live word w31" "$WORK/garbled.err"
"$CLI" replay "$WORK/missing.csv" 2>"$WORK/missing.err" && fail "a missing file was replayed"
expect_contains "cannot read" "$WORK/missing.err"

# Killed without warning after about three seconds: the file holds whole rows up to the last
# second and reads back.
"$CLI" --port "$SIM_PORT" live --csv "$WORK/killed.csv" >"$WORK/killed.out" 2>"$WORK/killed.log" &
pid=$!
BACKGROUND_PIDS+=($pid)
for i in $(seq 1 300); do
    [ "$(grep -c rpm "$WORK/killed.out" 2>/dev/null)" -ge 120 ] && break
    sleep 0.1
done
printed=$(grep -c rpm "$WORK/killed.out")
kill -KILL "$pid"
wait "$pid" 2>/dev/null
"$CLI" replay "$WORK/killed.csv" >"$WORK/killed.replay" 2>"$WORK/killed.err" ||
    fail "the killed recording does not read back: $(cat "$WORK/killed.err")"
kept=$(wc -l <"$WORK/killed.replay")
# At 40 frames a second at most one second (plus the frame in flight) may be missing.
[ "$kept" -ge $((printed - 41)) ] || fail "only $kept of $printed frames kept after the kill"
echo PASS
