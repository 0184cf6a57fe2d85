#!/usr/bin/env bash
# orventa-cli service commands against orventa-sim: autodetect, errors, clear-errors, worktime,
# car-data, fuel, injectors and factory-reset; changes need --yes when stdin is no terminal.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl --errors 0x0005

# Autodetection from COM1 (nothing there) on to COM3.
"$CLI" --port COM1="$WORK/absent" --port COM2="$WORK/absent2" --port COM3="$SIM_PORT" --port COM1 \
    autodetect --timeout 60 >"$WORK/auto.out" 2>"$WORK/auto.log" || fail "autodetect: $(cat "$WORK/auto.log")"
grep -Eq '^found on COM3 .* hardware [0-9]+ software [0-9]+$' "$WORK/auto.out" ||
    fail "autodetect output: $(cat "$WORK/auto.out")"

"$CLI" --port "$SIM_PORT" errors >"$WORK/errors.out" 2>&1 || fail "errors: $(cat "$WORK/errors.out")"
expect_contains "^1: " "$WORK/errors.out"
expect_contains "^3: " "$WORK/errors.out"
expect_contains "current 0x0005" "$WORK/errors.out"

"$CLI" --port "$SIM_PORT" clear-errors </dev/null >/dev/null 2>"$WORK/clear.err"
[ $? -ne 0 ] || fail "clear-errors without --yes succeeded"
"$CLI" --port "$SIM_PORT" clear-errors --yes >"$WORK/clear.out" 2>&1 || fail "clear-errors: $(cat "$WORK/clear.out")"
expect_contains "stored errors now" "$WORK/clear.out"

"$CLI" --port "$SIM_PORT" worktime >"$WORK/worktime.out" 2>&1 || fail "worktime: $(cat "$WORK/worktime.out")"
grep -Eq '^petrol [0-9]+ s gas [0-9]+ s$' "$WORK/worktime.out" || fail "worktime output: $(cat "$WORK/worktime.out")"

"$CLI" --port "$SIM_PORT" car-data --json >"$WORK/car.json" 2>&1 || fail "car-data: $(cat "$WORK/car.json")"
expect_contains '"registration"' "$WORK/car.json"
if command -v python3 >/dev/null; then
    python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$WORK/car.json" || fail "car-data --json is not JSON"
fi

"$CLI" --port "$SIM_PORT" fuel petrol --yes >"$WORK/fuel.out" 2>&1 || fail "fuel: $(cat "$WORK/fuel.out")"
expect_contains "runs on petrol" "$WORK/fuel.out"

"$CLI" --port "$SIM_PORT" injectors 0x05 --yes >"$WORK/inj.out" 2>&1 || fail "injectors: $(cat "$WORK/inj.out")"
expect_contains "off: 1 3" "$WORK/inj.out"
"$CLI" --port "$SIM_PORT" injectors 0 --yes >/dev/null 2>&1 || fail "injectors 0"
"$CLI" --port "$SIM_PORT" injectors 0x10000 --yes >/dev/null 2>&1
[ $? -eq 2 ] || fail "injectors 0x10000 was not a usage error"

# Factory reset: changed word 1 goes back to its factory value.
"$CLI" --port "$SIM_PORT" factory-reset </dev/null >/dev/null 2>&1
[ $? -ne 0 ] || fail "factory-reset without --yes succeeded"
"$CLI" --port "$SIM_PORT" factory-reset --yes >"$WORK/reset.out" 2>"$WORK/reset.log" ||
    fail "factory-reset: $(cat "$WORK/reset.out" "$WORK/reset.log")"
expect_contains "factory settings written" "$WORK/reset.out"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/after.secp" >/dev/null 2>&1 || fail "read after reset"
[ "$(od -An -tu2 --endian=big -j 0 -N 2 "$WORK/after.secp" | tr -d ' ')" = 43690 ] || fail "word 0 after reset"
echo PASS
