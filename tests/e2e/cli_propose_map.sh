#!/usr/bin/env bash
# Map corrections from a recorded drive: orventa-sim's tuning car holds the second hold of its drive
# (2500 rpm, 3.75 ms: cell 3:2, which needs +13 where the map holds +15) on gas, then on petrol.
# `propose-map` finds the fuel pair and proposes +13 for that cell alone; `--write --yes` writes
# it, reads it back and names it written and confirmed; the controller then holds it; a file of
# another map is refused for writing; a dead probe changes nothing.
source "$(dirname "$0")/lib/cli_common.bash"
export ORVENTA_LIBRARY="$WORK/workshop.sqlite"

start_sim ctl --drive-pairs --drive-from 34 --quiet

# 25 s of the hold: gas with its trim settled, then the petrol half.
"$CLI" --port "$SIM_PORT" live --count 1000 --csv "$WORK/drive.csv" >"$WORK/live.out" 2>"$WORK/live.log" ||
    fail "live exited with $?"

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/before.secp" >"$WORK/read.out" 2>"$WORK/read.log" ||
    fail "read-params exited with $?"
"$CLI" propose-map "$WORK/drive.csv" --secp "$WORK/before.secp" --json >"$WORK/proposal.json" \
    2>"$WORK/proposal.log" || fail "propose-map exited with $?"
python3 - "$WORK/proposal.json" <<'PY' || fail "proposal: $(cat "$WORK/proposal.json")"
import json, sys
p = json.load(open(sys.argv[1]))
cells = [(c["row"], c["col"], c["current"], c["proposed"]) for c in p["cells"]]
assert cells == [(3, 2, 115, 113)], cells
assert p["cells"][0]["pairs"] >= 1
PY

# The same drive with lambda 1 at 0 V throughout (a dead probe): no pair, no change.
awk -F, 'BEGIN{OFS=","} /^#/||!h{if(!/^#/){h=1;for(i=1;i<=NF;i++)c[$i]=i}; print; next} {$c["lambda1_v"]="0.00"; $c["w20"]="0"; print}' \
    "$WORK/drive.csv" >"$WORK/dead.csv"
"$CLI" propose-map "$WORK/dead.csv" --secp "$WORK/before.secp" >"$WORK/dead.out" 2>"$WORK/dead.log" ||
    fail "propose-map on the dead probe's drive exited with $?"
expect_contains "0 cell(s) change" "$WORK/dead.out"
expect_contains "probe dropout" "$WORK/dead.out"

"$CLI" --port "$SIM_PORT" propose-map "$WORK/drive.csv" --write --yes >"$WORK/write.out" 2>"$WORK/write.log" ||
    fail "propose-map --write exited with $?: $(cat "$WORK/write.out")"
expect_contains "written and confirmed: cell 3:2 = +13" "$WORK/write.out"
expect_contains "1 of 1 cell(s) written and confirmed" "$WORK/write.out"

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/after.secp" >"$WORK/read2.out" 2>"$WORK/read2.log" ||
    fail "read-params after the write exited with $?"
[ "$(od -An -tu1 -j $((162 + 3 * 7 + 2)) -N1 "$WORK/after.secp" | tr -d ' ')" = 113 ] ||
    fail "the controller does not hold +13 in cell 3:2"

# The drive was recorded with the map of before.secp, which the controller no longer holds.
"$CLI" --port "$SIM_PORT" propose-map "$WORK/drive.csv" --secp "$WORK/before.secp" --write --yes \
    >"$WORK/refused.out" 2>"$WORK/refused.log" && fail "a write over another map went ahead"
expect_contains "is not the one" "$WORK/refused.log"

# The datalog carries the map it was recorded with: after the write the controller holds another.
"$CLI" --port "$SIM_PORT" propose-map "$WORK/drive.csv" --write --yes >"$WORK/again.out" 2>"$WORK/again.log" &&
    fail "a write over the map the drive was not recorded with went ahead"
expect_contains "drive.csv was recorded with" "$WORK/again.log"
echo ok
