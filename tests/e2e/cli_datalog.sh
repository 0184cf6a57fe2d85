#!/usr/bin/env bash
# A datalog recorded by `orventa-cli live --csv` against orventa-sim: `replay` prints the very
# lines live printed; `datalog-stats` sums it up; a copy cut in its last row keeps its whole rows
# and says so; a garbled copy is refused with its line number; a recording killed without warning
# keeps all but its last second.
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

# A copy cut in the middle of its last row (a full disk): every whole row is replayed and counted,
# and both commands say the last line was cut.
head -c $(($(stat -c %s "$WORK/drive.csv") - 7)) "$WORK/drive.csv" >"$WORK/cut.csv"
"$CLI" replay "$WORK/cut.csv" >"$WORK/cut.out" 2>"$WORK/cut.err" ||
    fail "a datalog with a cut last line was not replayed: $(cat "$WORK/cut.err")"
expect_contains "119 rows, last line incomplete" "$WORK/cut.err"
[ "$(wc -l <"$WORK/cut.out")" -ge $(($(wc -l <"$WORK/replay.out") - 1)) ] ||
    fail "the cut replay lost rows: $(wc -l <"$WORK/cut.out") of $(wc -l <"$WORK/replay.out")"
"$CLI" datalog-stats "$WORK/cut.csv" >"$WORK/cut.stats" 2>"$WORK/cut.err" || fail "datalog-stats of the cut copy"
expect_contains '^polls 119 accepted ' "$WORK/cut.stats"
expect_contains '^119 rows, last line incomplete$' "$WORK/cut.stats"
grep -qi nan "$WORK/cut.stats" && fail "stats print NAN: $(cat "$WORK/cut.stats")"

# Copies with a garbled word, a row cut inside the file, and times that are no times or go back.
sed '20s/,\([0-9]*\)$/,x\1/' "$WORK/drive.csv" >"$WORK/garbled.csv"
"$CLI" datalog-stats "$WORK/garbled.csv" >/dev/null 2>"$WORK/garbled.err" && fail "a garbled datalog was read"
expect_contains "line 20: live word w31" "$WORK/garbled.err"
for bad in 's/^\([0-9]*,[a-z-]*\),[0-9.]*,/\1,inf,/' 's/^\([0-9]*,[a-z-]*\),[0-9.]*,/\1,nan,/' \
    's/^\([0-9]*,[a-z-]*\),[0-9.]*,/\1,1e308,/' 's/^\([0-9]*,[a-z-]*\),[0-9.]*,/\1,0.000,/' 's/,[^,]*$//'; do
    sed "20$bad" "$WORK/drive.csv" >"$WORK/bad.csv"
    for command in replay datalog-stats; do
        "$CLI" "$command" "$WORK/bad.csv" >"$WORK/bad.out" 2>"$WORK/bad.err" && fail "$command read a datalog edited by $bad"
        expect_contains "line 20: " "$WORK/bad.err"
        grep -qi nan "$WORK/bad.out" && fail "$command printed NAN for $bad"
    done
done
"$CLI" replay "$WORK/missing.csv" 2>"$WORK/missing.err" && fail "a missing file was replayed"
expect_contains "cannot read" "$WORK/missing.err"

# The header carries the controller's map: the cells found with it are those found with the
# controller's own parameter file, read separately. A version 1 copy (no map) needs that file.
grep -q '^# map,time_s,0.000,kind,[0-3],w1,[0-9]*,axis,[0-9;]*,cells,[0-9;]*,bands,[0-9;]*$' "$WORK/drive.csv" ||
    fail "no map line in the header: $(grep '^#' "$WORK/drive.csv")"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/ctl.secp" >/dev/null 2>"$WORK/read.log" ||
    fail "read-params: $(cat "$WORK/read.log")"
"$CLI" datalog-cells "$WORK/drive.csv" --channel rpm --json >"$WORK/cells.json" 2>"$WORK/cells.err" ||
    fail "datalog-cells: $(cat "$WORK/cells.err")"
expect_contains '"axis": {"rpm": \[' "$WORK/cells.json"
expect_contains '{"row": [0-9]*, "col": [0-6], "samples": [1-9]' "$WORK/cells.json"
"$CLI" datalog-cells "$WORK/drive.csv" --channel rpm --secp "$WORK/ctl.secp" --json >"$WORK/cells.secp.json" ||
    fail "datalog-cells --secp"
cmp -s "$WORK/cells.json" "$WORK/cells.secp.json" ||
    fail "the header's map differs from the controller's: $(diff "$WORK/cells.json" "$WORK/cells.secp.json" | head -n 4)"
sed -e '1s/,2$/,1/' -e '/^# map,/d' "$WORK/drive.csv" >"$WORK/v1.csv"
"$CLI" datalog-cells "$WORK/v1.csv" --channel rpm --json >/dev/null 2>"$WORK/v1.err" &&
    fail "a version 1 datalog was given cells without a map"
expect_contains "version 1 datalog and carries no map" "$WORK/v1.err"
"$CLI" datalog-cells "$WORK/v1.csv" --channel rpm --secp "$WORK/ctl.secp" --json >"$WORK/v1.json" ||
    fail "datalog-cells of a version 1 copy with --secp"
cmp -s "$WORK/cells.json" "$WORK/v1.json" || fail "the version 1 copy's cells differ"
"$CLI" --port "$SIM_PORT" datalog-cells "$WORK/v1.csv" --channel rpm --json >"$WORK/v1.ctl.json" 2>"$WORK/v1.ctl.err" ||
    fail "datalog-cells of a version 1 copy with the controller's map: $(cat "$WORK/v1.ctl.err")"
cmp -s "$WORK/cells.json" "$WORK/v1.ctl.json" || fail "the version 1 copy's cells with the controller's map differ"
"$CLI" datalog-stats "$WORK/drive.csv" --fuel gas --steady >"$WORK/filtered.out" || fail "filtered datalog-stats"
expect_contains '^polls 120 counted ' "$WORK/filtered.out"
"$CLI" datalog-cells "$WORK/drive.csv" --fuel diesel 2>"$WORK/usage.err" >/dev/null && fail "--fuel diesel accepted"
expect_contains "gas, petrol or any" "$WORK/usage.err"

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
