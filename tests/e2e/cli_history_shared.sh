#!/usr/bin/env bash
# Two PCs (two library files, two names) share their history through a PostgreSQL server of the
# test's own: a server URI with a password is refused, events recorded while the server is down
# wait (`history sync` exits 1) and go once it is back, a server stopped during a sync loses and
# doubles nothing, both PCs then list every event of both exactly once, and a read on one PC notes
# the other's write. Exit 77 (skipped) without a server.
source "$(dirname "$0")/lib/cli_common.bash"

# The server: the newest installed PostgreSQL, run as nobody when this runs as root.
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/initdb" ] && command -v psql >/dev/null || { echo "SKIP: no PostgreSQL server installed"; exit 77; }
as_server=()
if [ "$(id -u)" -eq 0 ]; then
    id nobody >/dev/null 2>&1 && [ -x /usr/sbin/runuser ] || { echo "SKIP: root without nobody/runuser"; exit 77; }
    as_server=(/usr/sbin/runuser -u nobody --)
fi
# Its own folder in /tmp: the server's user may not enter $WORK (or a private $TMPDIR).
PG=$(mktemp -d /tmp/orventa-e2e-pg.XXXXXX)
trap 'rm -rf "$PG"; cleanup' EXIT
[ ${#as_server[@]} -gt 0 ] && chown nobody "$PG"
echo super-secret >"$PG/pw"
[ ${#as_server[@]} -gt 0 ] && chown nobody "$PG/pw"
"${as_server[@]}" "$bindir/initdb" -D "$PG/data" -U postgres --pwfile="$PG/pw" -A scram-sha-256 -E UTF8 \
    --no-sync --no-instructions >"$WORK/initdb.log" 2>&1 || fail "initdb"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
pg_start() {
    "${as_server[@]}" "$bindir/pg_ctl" -D "$PG/data" -l "$PG/server.log" -w -t 60 -o \
        "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories='' -c fsync=off" start \
        >"$WORK/pg_ctl.log" 2>&1 || fail "the server did not start: $(cat "$PG/server.log")"
}
pg_stop() { "${as_server[@]}" "$bindir/pg_ctl" -D "$PG/data" -m immediate -w stop >>"$WORK/pg_ctl.log" 2>&1; }
pg_start
trap 'pg_stop; rm -rf "$PG"; cleanup' EXIT
super="postgresql://postgres@127.0.0.1:$port"
sql() { PGPASSWORD=super-secret psql -X -q -v ON_ERROR_STOP=1 -At -d "$super/$1" -c "$2"; }
sql postgres "CREATE DATABASE shop" || fail "create database"
"$CLI" history server --setup-sql >"$WORK/setup.sql" || fail "history server --setup-sql"
PGPASSWORD=super-secret psql -X -q -v ON_ERROR_STOP=1 -d "$super/shop" -f "$WORK/setup.sql" >/dev/null ||
    fail "the setup SQL"
sql shop "CREATE ROLE bay LOGIN PASSWORD 'bay-pass' IN ROLE orventa_workshop" || fail "create role"
echo "127.0.0.1:$port:shop:bay:bay-pass" >"$WORK/pgpass"
chmod 600 "$WORK/pgpass"
export PGPASSFILE="$WORK/pgpass"
uri="postgresql://bay@127.0.0.1:$port/shop"
unset ORVENTA_LIBRARY_SERVER

start_sim ctl
json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }
# as PC NAME COMMAND...: the terminal tool on that PC (its own library file and settings).
as() {
    local pc=$1
    shift
    ORVENTA_PC_NAME="$pc" ORVENTA_LIBRARY="$WORK/$pc.sqlite" XDG_CONFIG_HOME="$WORK/$pc-config" "$CLI" "$@"
}

# BAY-1 keeps the server in its settings, never with a password.
as BAY-1 history server "postgresql://bay:bay-pass@127.0.0.1:$port/shop" >/dev/null 2>"$WORK/refused.log" &&
    fail "a URI with a password was kept"
expect_contains "pgpass" "$WORK/refused.log"
as BAY-1 history server "$uri" >/dev/null || fail "history server URI"
grep -q bay-pass -r "$WORK/BAY-1-config" && fail "a password reached the settings"
as BAY-1 --port "$SIM_PORT" read-params --out "$WORK/a.secp" >/dev/null 2>"$WORK/read1.log" || fail "read on BAY-1"
as BAY-1 history sync >"$WORK/sync1.out" 2>"$WORK/sync1.log" || fail "sync on BAY-1: $(cat "$WORK/sync1.log")"
expect_contains "sent 1, received 0, waiting 0" "$WORK/sync1.out"

# BAY-2 writes while the server is down: its events wait.
pg_stop
cp "$WORK/a.secp" "$WORK/b.secp"
printf '\x00\x78' | dd of="$WORK/b.secp" bs=1 seek=2 conv=notrunc status=none
export ORVENTA_LIBRARY_SERVER="$uri"
as BAY-2 --port "$SIM_PORT" write-params "$WORK/b.secp" --yes >/dev/null 2>"$WORK/write2.log" ||
    fail "write on BAY-2: $(cat "$WORK/write2.log")"
waiting=$(as BAY-2 history --json | json 'len(d["events"])')
as BAY-2 history sync >"$WORK/sync2.out" 2>"$WORK/sync2.log"
[ $? -eq 1 ] || fail "a sync without the server did not exit 1"
expect_contains "sent 0, received 0, waiting $waiting" "$WORK/sync2.out"
expect_contains "server not reachable" "$WORK/sync2.log"
as BAY-2 history server >"$WORK/server2.out" || fail "history server"
expect_contains "$waiting waiting" "$WORK/server2.out"

# Back again: they go, and each PC takes the other's.
pg_start
as BAY-2 history sync >"$WORK/sync3.out" 2>"$WORK/sync3.log" || fail "sync on BAY-2: $(cat "$WORK/sync3.log")"
expect_contains "sent $waiting, received 1, waiting 0" "$WORK/sync3.out"

# BAY-1 takes an old parameter folder in (10000 files) and the server stops while it sends them:
# whenever that happens, the next sync brings every event over once.
mkdir "$WORK/parametry"
python3 - "$WORK/parametry" <<'PY'
import os, sys
for i in range(10000):
    with open(os.path.join(sys.argv[1], f"car{i:04d}.secp"), "wb") as f:
        f.write(i.to_bytes(2, "big") * 129)
PY
as BAY-1 history import "$WORK/parametry" >/dev/null || fail "history import"
as BAY-1 history sync >"$WORK/sync4.out" 2>"$WORK/sync4.log" &
sync_pid=$!
sleep 0.08
pg_stop
wait $sync_pid
echo "the sync the server stopped: $(cat "$WORK/sync4.out" "$WORK/sync4.log" | tr "\n" " ")"
pg_start
as BAY-1 history sync >"$WORK/sync5.out" 2>"$WORK/sync5.log" || fail "sync on BAY-1: $(cat "$WORK/sync5.log")"
expect_contains "waiting 0" "$WORK/sync5.out"
waiting=$((waiting + 10000))
as BAY-2 history sync >"$WORK/sync6.out" 2>"$WORK/sync6.log" || fail "sync on BAY-2: $(cat "$WORK/sync6.log")"
expect_contains "sent 0, received 10000, waiting 0" "$WORK/sync6.out"
list='sorted((e["pc"], e["kind"], e["time_ms"], e["path"], e["sent"]) for e in d["events"])'
as BAY-1 history --json --limit 100000 | json "$list" >"$WORK/list1"
as BAY-2 history --json --limit 100000 | json "$list" >"$WORK/list2"
cmp -s "$WORK/list1" "$WORK/list2" || fail "the PCs list different events: $(diff "$WORK/list1" "$WORK/list2")"
[ "$(python3 -c "import ast; l=ast.literal_eval(open('$WORK/list1').read()); print(len(l), len(set(l)), all(e[4] for e in l), sorted(set(e[0] for e in l)))")" = \
    "$((waiting + 1)) $((waiting + 1)) True ['BAY-1', 'BAY-2']" ] || fail "not every event once and sent: $(cat "$WORK/list1")"
[ "$(sql shop "SELECT count(*) = count(DISTINCT client_id) AND count(*) = $((waiting + 1)) FROM events")" = t ] ||
    fail "the server does not hold each event once"

# BAY-1 reads the controller BAY-2 wrote to: it is told.
as BAY-1 --port "$SIM_PORT" read-params --out "$WORK/c.secp" >/dev/null 2>"$WORK/read3.log" || fail "read on BAY-1"
expect_contains "note: BAY-2 wrote to this controller" "$WORK/read3.log"
echo "ok"
