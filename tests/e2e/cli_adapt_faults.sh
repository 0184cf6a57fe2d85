#!/usr/bin/env bash
# orventa-cli adapt against a simulated fitter's car whose controller fails during the calibration:
# switched off during the map write, silent during a measuring step, silent for good right after
# the switch to gas, and silent for a moment after that switch while the fitter presses Ctrl+C.
# The tool never exits 0 unless every write was confirmed, always ends within a bounded time, sends
# nothing but live requests into a silence, and reports the fuel state the controller really has.
# The long run (switched off during the map write) goes on in the background meanwhile.
source "$(dirname "$0")/lib/cli_common.bash"

# wait_bounded PID SECONDS NAME: waits for PID to end; fails if it is still running after SECONDS.
# Sets RC to its exit status.
wait_bounded() {
    local pid=$1 limit=$2 name=$3 i
    for i in $(seq 1 $((limit * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        fail "$name: still running after $limit s: $(tail -n 5 "$WORK/$name.out")"
    fi
    wait "$pid"
    RC=$?
}

# adapt_background NAME: starts the calibration against $SIM_PORT; sets ADAPT_PID.
adapt_background() {
    "$CLI" --port "$SIM_PORT" adapt --yes >"$WORK/$1.out" 2>"$WORK/$1.err" &
    ADAPT_PID=$!
    BACKGROUND_PIDS+=("$ADAPT_PID")
}

# stop_sim PID NAME: stops the simulator and waits for its closing lines in NAME.log.
stop_sim() {
    kill -TERM "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

not_contains() {
    grep -q -- "$1" "$2" && fail "'$1' found in $2: $(grep -- "$1" "$2" | head -n 3)"
    return 0
}

# 1. Switched off after the 30th map cell write: cells 1..29 confirmed, then the run stops.
start_sim killed --scenario --exit-after-frames F:30
adapt_background killed
killed_pid=$ADAPT_PID

# silent_run NAME L:N STEP SECONDS: a controller silent for good from the Nth frame with the letter L
# on: the run stops within SECONDS, saying in which step, with exit status 1, having written
# nothing and sent nothing but live requests into the silence.
silent_run() {
    local name=$1 after=$2 step=$3 limit=$4
    start_sim "$name" --scenario --silent-after-frames "$after"
    local sim=${BACKGROUND_PIDS[-1]}
    adapt_background "$name"
    wait_bounded "$ADAPT_PID" "$limit" "$name"
    [ "$RC" -eq 1 ] || fail "$name: exit status $RC"
    expect_contains "no valid live frame for 2 s while $step" "$WORK/$name.err"
    expect_contains "nothing was written" "$WORK/$name.err"
    expect_contains "fuel state is unknown" "$WORK/$name.err"
    not_contains "calibration finished" "$WORK/$name.out"
    stop_sim "$sim"
    expect_contains "silent after frame '${after%%:*}' #${after#*:}" "$WORK/$name.log"
    grep -q "frames not taken: V [0-9]*$" "$WORK/$name.log" ||
        fail "$name: frames other than live requests went into the silence: $(grep 'not taken' "$WORK/$name.log")"
}

# 2. Silent from the 150th live request on: inside the petrol measurement under load.
silent_run measuring V:150 "petrol under load" 90
# 3. Silent for good right after the first switch to gas: no switch is sent again into the silence.
silent_run gas G:1 "switching to gas" 120

# 4. Ctrl+C while the controller, just switched to gas, does not answer for a moment: the fuel state
# reported is read back from the controller, not taken from the last frame before the switch.
start_sim ctrlc --scenario --silent-after-frames G:1 --silent-for 1.2
ctrlc_sim=${BACKGROUND_PIDS[-1]}
adapt_background ctrlc
for i in $(seq 1 1200); do
    grep -q "silent after frame 'G'" "$WORK/ctrlc.log" && break
    kill -0 "$ADAPT_PID" 2>/dev/null || break
    sleep 0.05
done
grep -q "silent after frame 'G'" "$WORK/ctrlc.log" || fail "the run never switched to gas"
kill -INT "$ADAPT_PID"
wait_bounded "$ADAPT_PID" 30 ctrlc
[ "$RC" -eq 1 ] || fail "Ctrl+C: exit status $RC"
expect_contains "calibration aborted" "$WORK/ctrlc.err"
stop_sim "$ctrlc_sim"
real=$(sed -n 's/.*protocol errors, on \(gas\|petrol\)$/\1/p' "$WORK/ctrlc.log")
[ -n "$real" ] || fail "the simulator did not say its fuel state"
expect_contains "the controller is on $real" "$WORK/ctrlc.err"

# 1, continued: never "all 84 cells", never finished, the confirmed part named.
wait_bounded "$killed_pid" 280 killed
[ "$RC" -eq 1 ] || fail "controller switched off during the map write: exit status $RC"
expect_contains "word 45 (petrol injection time) = [0-9]*: written and confirmed" "$WORK/killed.out"
not_contains "all 84 cells" "$WORK/killed.out"
not_contains "calibration finished" "$WORK/killed.out"
not_contains "Autoadaptacja została zakończona" "$WORK/killed.out"
expect_contains "RPM+load map: 29 of 84 cells written and confirmed" "$WORK/killed.out"
expect_contains "calibration stopped: map cell row" "$WORK/killed.err"
expect_contains "29 of 84 map cells; 0 of 12 bands" "$WORK/killed.err"
expect_contains "switched off after frame 'F' #30" "$WORK/killed.log"
echo PASS
