#!/usr/bin/env bash
# orventa-sim on its own: the PTY line, an identification and a parameter read answered over the
# pseudo-terminal, clear errors for bad options, and the link removed on SIGTERM.
source "$(dirname "$0")/lib/cli_common.bash"

for bad in "--drop 2" "--seed x" "--hardware 300" "--frobnicate" "--link"; do
    # shellcheck disable=SC2086
    "$SIM" $bad >"$WORK/bad.txt" 2>&1 && fail "orventa-sim $bad was accepted"
    grep -q '^orventa-sim: ' "$WORK/bad.txt" || fail "no message for $bad: $(cat "$WORK/bad.txt")"
done
"$SIM" --help | grep -q -- '--baud-timing' || fail "--help lacks the options"

start_sim ctl --hardware 0x43 --software 25
expect_contains '^PTY /dev/' "$WORK/ctl.log"

exec 3<>"$SIM_PORT"
stty -F "$SIM_PORT" raw -echo 2>/dev/null
# 'I': 49 00 00 00 49 3b -> 'I', 0x43, 25, checksum, ';'
printf '\x49\x00\x00\x00\x49\x3b' >&3
reply=$(timeout 5 head -c 5 <&3 | od -An -tx1 | tr -d ' \n')
[ "$reply" = "494319a53b" ] || fail "identification reply $reply"
# 'd' 0: 64 00 00 00 64 3b -> 'd', 0, 0xAA, 0xAA, checksum, ';'
printf '\x64\x00\x00\x00\x64\x3b' >&3
reply=$(timeout 5 head -c 6 <&3 | od -An -tx1 | tr -d ' \n')
[ "$reply" = "6400aaaab83b" ] || fail "parameter word 0 reply $reply"
exec 3>&-

kill -TERM "${BACKGROUND_PIDS[-1]}"
wait "${BACKGROUND_PIDS[-1]}" || fail "orventa-sim did not exit cleanly on SIGTERM"
[ -e "$SIM_PORT" ] && fail "the link $SIM_PORT was left behind"
echo PASS
