#!/usr/bin/env bash
# orventa-cli: a missing port, a name that is no serial device, a port held by another client and
# a port with nothing behind it each give one clear line naming the reason on stderr and a non-zero
# exit.
source "$(dirname "$0")/lib/cli_common.bash"

# No such device.
"$CLI" --port "$WORK/no-such-port" identify >"$WORK/out.txt" 2>"$WORK/err.txt"
rc=$?
[ $rc -eq 1 ] || fail "no such port: exit $rc, expected 1"
[ "$(wc -l <"$WORK/err.txt")" -eq 1 ] || fail "no such port: expected one line, got: $(cat "$WORK/err.txt")"
expect_contains "no-such-port" "$WORK/err.txt"
expect_contains "no such device" "$WORK/err.txt"
grep -q 'zajęty' "$WORK/err.txt" && fail "a missing port called busy: $(cat "$WORK/err.txt")"

# Names that exist but are no serial device: a folder, a FIFO (opening it must not hang), a file.
mkdir "$WORK/folder-port"
mkfifo "$WORK/fifo-port"
: >"$WORK/file-port"
for p in folder-port fifo-port file-port; do
    timeout 20 "$CLI" --port "$WORK/$p" identify >/dev/null 2>"$WORK/err.txt"
    rc=$?
    [ $rc -eq 1 ] || fail "$p: exit $rc, expected 1"
    [ "$(wc -l <"$WORK/err.txt")" -eq 1 ] || fail "$p: expected one line, got: $(cat "$WORK/err.txt")"
    expect_contains "not a serial device" "$WORK/err.txt"
done

# A COM name with no device behind it.
"$CLI" --port COM8=/nonexistent/orventa-e2e-tty --port COM8 identify >/dev/null 2>"$WORK/err.txt"
rc=$?
[ $rc -eq 1 ] || fail "unmapped COM: exit $rc"

# Port busy: a first client holds the port with a long live run; a second one must be refused.
start_sim ctl
"$CLI" --port "$SIM_PORT" live --count 100000 >"$WORK/holder.out" 2>"$WORK/holder.log" &
BACKGROUND_PIDS+=($!)
holder=$!
for i in $(seq 1 300); do
    grep -q 'rpm' "$WORK/holder.out" 2>/dev/null && break
    kill -0 $holder 2>/dev/null || fail "first client exited: $(cat "$WORK/holder.log")"
    sleep 0.1
done
grep -q 'rpm' "$WORK/holder.out" || fail "first client never printed a reading"

"$CLI" --port "$SIM_PORT" identify >"$WORK/second.out" 2>"$WORK/second.err"
rc=$?
[ $rc -ne 0 ] || fail "second client on a busy port succeeded"
[ "$(wc -l <"$WORK/second.err")" -eq 1 ] || fail "busy port: expected one line, got: $(cat "$WORK/second.err")"
grep -qi 'busy' "$WORK/second.err" || fail "busy port message: $(cat "$WORK/second.err")"

# A device this user may not open (as root every device opens: tried as the user nobody).
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null &&
    setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$CLI" 2>/dev/null; then
    start_sim locked
    device=$(readlink -f "$SIM_PORT")
    chmod 600 "$device"
    setpriv --reuid=65534 --regid=65534 --clear-groups "$CLI" --port "$device" identify \
        >/dev/null 2>"$WORK/err.txt"
    rc=$?
    [ $rc -eq 1 ] || fail "locked port: exit $rc, expected 1"
    expect_contains "permission denied" "$WORK/err.txt"
    expect_contains "dialout" "$WORK/err.txt"
else
    echo "SKIP: permission check (needs root and setpriv)"
fi
# A port with a controller that never answers.
start_sim silent --silent-after 0
"$CLI" --port "$SIM_PORT" identify >/dev/null 2>"$WORK/err.txt"
rc=$?
[ $rc -eq 1 ] || fail "silent controller: exit $rc, expected 1"
[ "$(wc -l <"$WORK/err.txt")" -eq 1 ] || fail "silent controller: expected one line, got: $(cat "$WORK/err.txt")"
grep -qi 'no controller answered' "$WORK/err.txt" || fail "silent controller message: $(cat "$WORK/err.txt")"
echo PASS
