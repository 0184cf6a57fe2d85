#!/usr/bin/env bash
# The workshop library when something else stands where it lives: a FIFO (no hang), a damaged file
# (no "0 events", never rewritten), another program's SQLite file (left unchanged), a lock held by
# another program (the events go in once it is gone) and read-only media (shown, no side files).
source "$(dirname "$0")/lib/cli_common.bash"
lib_dir="$WORK/library"
mkdir -p "$lib_dir"
export ORVENTA_LIBRARY="$lib_dir/workshop.sqlite"

start_sim ctl
read_params() { timeout 120 "$CLI" --port "$SIM_PORT" read-params --out "$WORK/$1.secp" >/dev/null 2>"$WORK/$1.log"; }
events() { "$CLI" history --json | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["events"]))'; }

# A FIFO: the read is done and saved, the library refused at once; `history` says why and fails.
mkfifo "$ORVENTA_LIBRARY"
read_params fifo || fail "read-params with a FIFO as the library: $(cat "$WORK/fifo.log")"
[ -s "$WORK/fifo.secp" ] || fail "read-params wrote no file with a FIFO as the library"
expect_contains "is a FIFO, not a regular file" "$WORK/fifo.log"
timeout 20 "$CLI" history >"$WORK/h.out" 2>"$WORK/h.log"
[ $? -eq 1 ] || fail "history with a FIFO as the library did not fail at once"
expect_contains "a FIFO" "$WORK/h.log"
rm "$ORVENTA_LIBRARY"

# A library with a damaged page: history fails with a message, and the file is not written.
read_params first || fail "read-params: $(cat "$WORK/first.log")"
[ "$(events)" = 1 ] || fail "the read was not recorded"
python3 - "$ORVENTA_LIBRARY" <<'PY'
import sqlite3, sys
path = sys.argv[1]
db = sqlite3.connect(path)
root = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'events'").fetchone()[0]
db.close()
with open(path, "r+b") as f:
    f.seek((root - 1) * 4096)
    f.write(bytes((0xA5 ^ i) & 0xFF for i in range(4096)))
PY
cp "$ORVENTA_LIBRARY" "$WORK/damaged.copy"
"$CLI" history >"$WORK/damaged.out" 2>"$WORK/damaged.log" && fail "history of a damaged library succeeded"
grep -q "0 events" "$WORK/damaged.out" && fail "a damaged library was shown as 0 events"
expect_contains "damaged" "$WORK/damaged.log"
read_params second || fail "read-params with a damaged library: $(cat "$WORK/second.log")"
cmp -s "$ORVENTA_LIBRARY" "$WORK/damaged.copy" || fail "the damaged library was written"
rm -f "$ORVENTA_LIBRARY"*

# Another program's database: unchanged, and said.
python3 -c "import sqlite3,sys; d=sqlite3.connect(sys.argv[1]); d.execute('CREATE TABLE events(id INTEGER PRIMARY KEY, what TEXT)'); d.commit()" "$ORVENTA_LIBRARY"
cp "$ORVENTA_LIBRARY" "$WORK/foreign.copy"
read_params foreign || fail "read-params with a foreign file: $(cat "$WORK/foreign.log")"
expect_contains "not a workshop library" "$WORK/foreign.log"
"$CLI" history >/dev/null 2>&1 && fail "history of a foreign file succeeded"
cmp -s "$ORVENTA_LIBRARY" "$WORK/foreign.copy" || fail "the foreign file was changed"
[ -e "$ORVENTA_LIBRARY-wal" ] && fail "the foreign file was switched to WAL"
rm -f "$ORVENTA_LIBRARY"*

# A lock held past the busy timeout: the read's event waits and goes in once the lock is gone.
read_params base || fail "read-params: $(cat "$WORK/base.log")"
python3 - "$ORVENTA_LIBRARY" "$WORK/locked" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
time.sleep(8)
db.execute("ROLLBACK")
PY
locker=$!
BACKGROUND_PIDS+=($locker)
for _ in $(seq 1 100); do [ -e "$WORK/locked" ] && break; sleep 0.1; done
read_params busy || fail "read-params with a locked library: $(cat "$WORK/busy.log")"
expect_contains "locked by another program" "$WORK/busy.log"
grep -q "were not recorded" "$WORK/busy.log" && fail "events were dropped: $(cat "$WORK/busy.log")"
wait "$locker"
[ "$(events)" = 2 ] || fail "the read made under the lock was not recorded once it was gone"

# Read-only media: a folder and file nobody may write; shown without side files.
chmod 0444 "$ORVENTA_LIBRARY"
chmod 0555 "$lib_dir"
"$CLI" history >"$WORK/ro.out" 2>"$WORK/ro.log" || fail "history on read-only media: $(cat "$WORK/ro.log")"
expect_contains "2 events" "$WORK/ro.out"
ls "$lib_dir" | grep -q -- "-shm\|-wal" && fail "side files were made on read-only media: $(ls "$lib_dir")"
chmod 0755 "$lib_dir"
echo PASS
