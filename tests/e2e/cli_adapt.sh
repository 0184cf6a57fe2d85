#!/usr/bin/env bash
# orventa-cli adapt against orventa-sim --scenario, where a simulated fitter warms the reducer,
# blips the pedal and then holds 2600 rpm: a whole calibration runs (about two minutes of real
# time), every value it writes is read back, and the words, map cells and bands read back afterwards
# are the ones it reported. An interrupted run stops at once and leaves the correction alone;
# without --yes nothing starts.
source "$(dirname "$0")/lib/cli_common.bash"
export ORVENTA_LIBRARY="$WORK/library/workshop.sqlite"

word() { od -An -tu2 --endian=big -j $((2 * $2)) -N 2 "$1" | tr -d ' '; }
bytes() { od -An -tu1 -v -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

start_sim ctl --scenario

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/before.secp" >/dev/null 2>"$WORK/before.log" ||
    fail "read before: $(cat "$WORK/before.log")"

"$CLI" --port "$SIM_PORT" adapt </dev/null >"$WORK/refused.out" 2>"$WORK/refused.err"
[ $? -eq 1 ] || fail "adapt without --yes did not refuse"
expect_contains "add --yes" "$WORK/refused.err"
grep -q "^>>" "$WORK/refused.out" && fail "adapt without --yes started the calibration"

"$CLI" --port "$SIM_PORT" adapt --yes >"$WORK/adapt.out" 2>"$WORK/adapt.log" ||
    fail "adapt: $(tail -n 20 "$WORK/adapt.out")"
for text in "Osiągnięto temperaturę" "Wciskaj gwałtownie" "Ustaw obroty silnika" \
    "Autoadaptacja została zakończona" "calibration finished" "all 84 cells written"; do
    expect_contains "$text" "$WORK/adapt.out"
done
# Every write read back; the fuel the controller is left on read from it (the run ends on gas); the
# fitter sees what each value means, not the names of the program's controls.
expect_contains "every value written was read back and confirmed" "$WORK/adapt.out"
expect_contains "all 12 bands written and confirmed" "$WORK/adapt.out"
expect_contains "^the controller is on gas$" "$WORK/adapt.out"
grep -E "Edit[A-Z]|ComboBox" "$WORK/adapt.out" && fail "control names shown to the fitter"
expect_contains "^   Wzbogacanie mieszanki gaz \[%\]: [+-][0-9]*$" "$WORK/adapt.out"
line=$(grep '^correction ' "$WORK/adapt.out") || fail "no correction line"
[[ $line =~ ^correction\ ([+-][0-9]+)\ \(word\ 1\ =\ ([0-9]+)\)$ ]] || fail "correction line: $line"
percent=${BASH_REMATCH[1]}
w1=${BASH_REMATCH[2]}
[ $((w1 - 100)) -eq $((percent)) ] || fail "correction $percent does not match word 1 = $w1"
# The simulated engine needs 20 % more gas than petrol.
[ "$w1" -ge 115 ] && [ "$w1" -le 125 ] || fail "correction word $w1 out of the expected range"
[[ $(grep '^idle offset ' "$WORK/adapt.out") =~ word\ 3\ =\ (-?[0-9]+) ]] || fail "no idle offset line"
w3=${BASH_REMATCH[1]}
[[ $(grep '^vacuum ' "$WORK/adapt.out") =~ ^vacuum\ Podlaczone\ \(word\ 22\ =\ 0x([0-9A-F]{4})\)$ ]] ||
    fail "vacuum line: $(grep '^vacuum ' "$WORK/adapt.out")"
w22=$((16#${BASH_REMATCH[1]}))
[[ $(grep '^beep pressure ' "$WORK/adapt.out") =~ word\ 24\ =\ ([0-9]+).*word\ 18\ =\ ([0-9]+) ]] ||
    fail "no pressure line"
w24=${BASH_REMATCH[1]}
w18=${BASH_REMATCH[2]}

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/after.secp" >/dev/null 2>"$WORK/after.log" ||
    fail "read after: $(cat "$WORK/after.log")"
[ "$(word "$WORK/after.secp" 1)" = "$w1" ] || fail "word 1 is $(word "$WORK/after.secp" 1), not $w1"
[ "$(word "$WORK/after.secp" 3)" = "$((w3 & 0xFFFF))" ] || fail "word 3 is $(word "$WORK/after.secp" 3), not $w3"
[ "$(word "$WORK/after.secp" 22)" = "$w22" ] || fail "word 22 is $(word "$WORK/after.secp" 22), not $w22"
[ $((w22 & 0x8000)) -ne 0 ] || fail "vacuum bit not set"
[ "$(word "$WORK/after.secp" 24)" = "$w24" ] || fail "word 24"
[ "$(word "$WORK/after.secp" 18)" = "$w18" ] || fail "word 18"
[ "$(word "$WORK/after.secp" 45)" = "$(word "$WORK/before.secp" 45)" ] || fail "word 45 changed"
# Words the calibration does not touch are as before (the working-time counters 35..38 move on).
for i in 2 4 5 6 7 8 13 14 16 20 21 23 44 46 47; do
    [ "$(word "$WORK/after.secp" $i)" = "$(word "$WORK/before.secp" $i)" ] || fail "word $i changed"
done
flat_cells=$(printf "$w1 %.0s" $(seq 84) | sed 's/ $//')
flat_bands=$(printf "$w1 %.0s" $(seq 12) | sed 's/ $//')
[ "$(bytes "$WORK/after.secp" 162 84)" = "$flat_cells" ] || fail "map cells: $(bytes "$WORK/after.secp" 162 84)"
[ "$(bytes "$WORK/after.secp" 246 12)" = "$flat_bands" ] || fail "bands: $(bytes "$WORK/after.secp" 246 12)"

# The workshop library keeps the run: its results and what it changed, before and after.
cal=$("$CLI" history --json | python3 -c 'import json,sys
e=[e for e in json.load(sys.stdin)["events"] if e["kind"] == "calibration"]
print(e[0]["id"], e[0]["has_before"], e[0]["has_after"], len(e)) if e else print("none")')
read -r cal_id has_before has_after cal_count <<<"$cal"
[ "$has_before $has_after $cal_count" = "True True 1" ] || fail "the calibration is not recorded with its images: $cal"
"$CLI" history show "$cal_id" >"$WORK/cal-show.out" || fail "history show of the calibration"
expect_contains "summary calibration finished: .* item(s) changed" "$WORK/cal-show.out"
b1=$(word "$WORK/before.secp" 1)
[ "$b1" = "$w1" ] ||
    expect_contains "word 1 GasEnrichment: before $(printf '%+d' $((b1 - 100))) %, after $percent %" "$WORK/cal-show.out"
expect_contains "^korekta: $percent" "$WORK/cal-show.out"
[ "$(bytes "$WORK/before.secp" 246 12)" = "$flat_bands" ] || expect_contains "^band 1: before " "$WORK/cal-show.out"

# Ctrl+C during the petrol load measurement: aborted at once, nothing written yet.
start_sim ctl2 --scenario
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/before2.secp" >/dev/null 2>&1 || fail "read before abort"
"$CLI" --port "$SIM_PORT" adapt --yes >"$WORK/abort.out" 2>"$WORK/abort.log" &
pid=$!
for i in $(seq 1 300); do
    grep -q "Wciskaj" "$WORK/abort.out" 2>/dev/null && break
    sleep 0.1
done
grep -q "Wciskaj" "$WORK/abort.out" || fail "the abort run never reached the load measurement"
kill -INT $pid
wait $pid
rc=$?
[ $rc -eq 1 ] || fail "aborted adapt exit status $rc"
expect_contains "calibration aborted" "$WORK/abort.log"
expect_contains "Włącz odbiorniki w aucie" "$WORK/abort.out"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/after2.secp" >/dev/null 2>&1 || fail "read after abort"
for i in 1 3 18 22 24; do
    [ "$(word "$WORK/after2.secp" $i)" = "$(word "$WORK/before2.secp" $i)" ] || fail "word $i changed by the abort"
done
[ "$(bytes "$WORK/after2.secp" 162 96)" = "$(bytes "$WORK/before2.secp" 162 96)" ] || fail "maps changed by the abort"
echo PASS
