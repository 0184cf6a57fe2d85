#!/usr/bin/env bash
# A cable pulled and plugged back, with pseudo-terminals: `ports --json` lists a path given with
# --port as unplugged until a controller appears there, then as present; `live` waits through a
# pull, goes on with the same controller when it is back, and ends its log for another one.
source "$(dirname "$0")/lib/cli_common.bash"

port="$WORK/ctl"
"$CLI" --port COM2="$port" ports --json >"$WORK/before.json" 2>"$WORK/ports.log" || fail "ports --json failed"
python3 - "$WORK/before.json" "$port" <<'PY' || fail "ports --json before: $(cat "$WORK/before.json")"
import json, sys
entries = [e for e in json.load(open(sys.argv[1])) if e["port"] == "COM2"]
assert len(entries) == 1 and entries[0]["device"] == sys.argv[2], entries
assert entries[0]["present"] is False and entries[0]["assigned"] is True, entries
PY
"$CLI" --port COM2="$port" ports >"$WORK/before.txt" 2>&1 || fail "ports failed"
expect_contains "COM2 ($port): not there (unplugged)" "$WORK/before.txt"

start_sim ctl
"$CLI" --port COM2="$port" ports --json >"$WORK/after.json" 2>>"$WORK/ports.log" || fail "ports --json failed"
python3 - "$WORK/after.json" <<'PY' || fail "ports --json after: $(cat "$WORK/after.json")"
import json, sys
assert [e["present"] for e in json.load(open(sys.argv[1])) if e["port"] == "COM2"] == [True]
PY

# live through a pull: 8 s of polls; the controller goes after 1.5 s and is back 2 s later.
"$CLI" --port "$port" live --count 320 >"$WORK/live.out" 2>"$WORK/live.log" &
live_pid=$!
sleep 1.5
kill "${BACKGROUND_PIDS[-1]}"
wait "${BACKGROUND_PIDS[-1]}" 2>/dev/null
sleep 2
start_sim ctl
wait "$live_pid" || fail "live through a replug ended with $?"
expect_contains "cable unplugged" "$WORK/live.log"
expect_contains "the same controller (serial 266) is back" "$WORK/live.log"
# Frames came in after the return.
accepted=$(sed -n 's/^accepted \([0-9]*\) .*/\1/p' "$WORK/live.out")
[ "${accepted:-0}" -gt 100 ] || fail "only ${accepted:-0} frames accepted"

# Another controller on the cable ends the log.
"$CLI" --port "$port" live --count 400 >"$WORK/other.out" 2>"$WORK/other.log" &
live_pid=$!
sleep 1.5
kill "${BACKGROUND_PIDS[-1]}"
wait "${BACKGROUND_PIDS[-1]}" 2>/dev/null
start_sim ctl --serial 4321
wait "$live_pid" && fail "live went on with another controller"
expect_contains "another controller (serial 4321)" "$WORK/other.log"
echo PASS
