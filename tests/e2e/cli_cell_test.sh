#!/usr/bin/env bash
# The guided cell test against orventa-sim's tuning car without fuel pairs of its own, from the
# second hold of its drive (2500 rpm, 3.75 ms: cell 3:2): once the car has held the cell on gas,
# cell-test switches to petrol, back to gas after the petrol half, and its recording gives
# propose-map the pair for that cell. Without --yes on no terminal, nothing is switched.
source "$(dirname "$0")/lib/cli_common.bash"
export ORVENTA_LIBRARY="$WORK/workshop.sqlite"

start_sim ctl --drive --drive-from 34 --quiet

"$CLI" --port "$SIM_PORT" cell-test --count 10 </dev/null >"$WORK/refused.out" 2>"$WORK/refused.log" &&
    fail "cell-test went ahead without consent"
grep -q "started, petrol" "$WORK/refused.out" && fail "cell-test switched without consent: $(cat "$WORK/refused.out")"

"$CLI" --port "$SIM_PORT" cell-test --count 1000 --petrol-s 10 --csv "$WORK/drive.csv" --yes \
    >"$WORK/test.out" 2>"$WORK/test.log" || fail "cell-test exited with $?: $(cat "$WORK/test.out")"
expect_contains "cell 3:2: started, petrol" "$WORK/test.out"
expect_contains "cell 3:2: completed, back to gas" "$WORK/test.out"
expect_contains "cell 3:2  1 pair(s)" "$WORK/test.out"

"$CLI" --port "$SIM_PORT" propose-map "$WORK/drive.csv" --json >"$WORK/proposal.json" 2>"$WORK/proposal.log" ||
    fail "propose-map exited with $?"
python3 - "$WORK/proposal.json" <<'PY' || fail "proposal: $(cat "$WORK/proposal.json")"
import json, sys
p = json.load(open(sys.argv[1]))
assert [(c["row"], c["col"], c["proposed"]) for c in p["cells"]] == [(3, 2, 113)], p["cells"]
PY
echo ok
