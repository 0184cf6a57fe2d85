#!/usr/bin/env bash
# orventa-cli identify against orventa-sim on a pseudo-terminal, by path, by a COM map entry and
# with the built-in simulator.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl

"$CLI" --port "$SIM_PORT" identify >"$WORK/by_path.txt" 2>&1 || fail "identify by path: $(cat "$WORK/by_path.txt")"
grep -Eq '^hardware [0-9]+ software [0-9]+$' "$WORK/by_path.txt" || fail "identify output: $(cat "$WORK/by_path.txt")"

"$CLI" --port COM3="$SIM_PORT" identify >"$WORK/by_map.txt" 2>&1 || fail "identify via COM3: $(cat "$WORK/by_map.txt")"
cmp -s "$WORK/by_path.txt" "$WORK/by_map.txt" || fail "COM3 gave a different identity"

"$CLI" --port COM3="$SIM_PORT" --port COM3 identify >"$WORK/chosen.txt" 2>&1 || fail "identify COM3: $(cat "$WORK/chosen.txt")"

"$CLI" --simulate identify >"$WORK/simulated.txt" 2>&1 || fail "identify --simulate: $(cat "$WORK/simulated.txt")"
grep -Eq '^hardware [0-9]+ software [0-9]+$' "$WORK/simulated.txt" || fail "identify --simulate output: $(cat "$WORK/simulated.txt")"
echo PASS
