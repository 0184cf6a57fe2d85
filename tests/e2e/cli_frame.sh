#!/usr/bin/env bash
# orventa-cli frame: the six request bytes, no port involved.
source "$(dirname "$0")/lib/cli_common.bash"

check_frame() {
    local expected=$1
    shift
    local out
    out=$("$CLI" frame "$@") || fail "frame $* exited with $?"
    [ "$out" = "$expected" ] || fail "frame $*: got '$out', expected '$expected'"
}

check_frame "45 35 01 90 0B 3B" E 53 1 144
check_frame "56 00 00 00 56 3B" V 0 0 0
check_frame "4F 00 00 FF 4E 3B" O 0 0 0xFF
check_frame "21 03 03 73 9A 3B" '!' 3 3 115
check_frame "44 3F FF FF 81 3B" D 63 0xff 0XFF

# Bad bytes and missing arguments: a usage error, nothing on stdout.
for args in "E 256 0 0" "E 1 2" "EE 1 2 3" "E x 0 0" "E -1 0 0" "E 0x 0 0"; do
    # shellcheck disable=SC2086
    out=$("$CLI" frame $args 2>"$WORK/err.txt")
    rc=$?
    [ $rc -eq 2 ] || fail "frame $args: exit $rc, expected 2"
    [ -z "$out" ] || fail "frame $args printed '$out'"
    [ -s "$WORK/err.txt" ] || fail "frame $args gave no message"
done
echo PASS
