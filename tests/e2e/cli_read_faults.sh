#!/usr/bin/env bash
# orventa-cli never reports a wrong value as right: read-params under dropped and corrupted replies
# writes the controller's state or nothing (exit 1); a controller falling silent halfway leaves an
# existing file untouched; live fails when the controller falls silent; a save place that cannot be
# written is found out before the controller is read; a port name that is no port is a wrong
# command line.
source "$(dirname "$0")/lib/cli_common.bash"

without_counters() { { head -c 70 "$1"; tail -c +79 "$1"; } | od -An -tx1 -v; }

"$CLI" --port COM9 identify >/dev/null 2>"$WORK/com9.err"
[ $? -eq 2 ] || fail "--port COM9 did not exit 2"

start_sim clean --quiet
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/missing/a.secp" >/dev/null 2>"$WORK/noplace.err"
[ $? -eq 1 ] || fail "read-params into a missing folder did not exit 1"
expect_contains "the controller was not read" "$WORK/noplace.err"

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/reference.secp" >/dev/null 2>"$WORK/reference.log" ||
    fail "read-params on a clean line: $(cat "$WORK/reference.log")"

for setting in "--drop 0.05" "--corrupt 0.05"; do
    for seed in 1 2; do
        name="f$seed${setting// /}"
        # shellcheck disable=SC2086
        start_sim "$name" --quiet --seed "$seed" $setting
        out="$WORK/$name.secp"
        "$CLI" --port "$SIM_PORT" read-params --out "$out" >"$WORK/$name.out" 2>"$WORK/$name.err"
        rc=$?
        if [ "$rc" -eq 0 ]; then
            [ "$(without_counters "$out")" = "$(without_counters "$WORK/reference.secp")" ] ||
                fail "read-params $setting seed $seed exited 0 with a wrong file"
        else
            [ "$rc" -eq 1 ] || fail "read-params $setting seed $seed exited $rc"
            [ ! -e "$out" ] || fail "read-params $setting seed $seed failed but wrote $out"
        fi
    done
done

# Silent after one second: the read cannot be confirmed, the old file stays as it was.
start_sim silent --quiet --silent-after 1
cp "$WORK/reference.secp" "$WORK/keep.secp"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/keep.secp" >/dev/null 2>"$WORK/silent.err"
[ $? -eq 1 ] || fail "read-params from a controller falling silent did not exit 1"
cmp -s "$WORK/keep.secp" "$WORK/reference.secp" || fail "the existing file was changed"
expect_contains "stopped answering" "$WORK/silent.err"
grep -q "never saved" "$WORK/silent.err" && fail "a default was reported as the controller's car data"

start_sim silentlive --quiet --silent-after 2
"$CLI" --port "$SIM_PORT" live --count 200 >/dev/null 2>"$WORK/live.err"
[ $? -eq 1 ] || fail "live did not exit 1 when the controller fell silent"
expect_contains "fell silent" "$WORK/live.err"
exit 0
