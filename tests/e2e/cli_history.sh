#!/usr/bin/env bash
# The workshop library through orventa-cli and orventa-sim: a read, a parameter edited in a file and
# written, each found in `history` with its before and after values; an older image restored and
# found in the controller; a folder of parameter files imported; and a damaged library file that
# still lets the controller be read.
source "$(dirname "$0")/lib/cli_common.bash"
export ORVENTA_LIBRARY="$WORK/library/workshop.sqlite"

start_sim ctl

# The bytes of a file with the running working-time counters (offsets 70..77) left out.
without_counters() { { head -c 70 "$1"; tail -c +79 "$1"; } | od -An -tx1 -v; }
# A field of the JSON on stdin: json EXPRESSION (python, `d` is the document).
json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/a.secp" >/dev/null 2>"$WORK/read.log" ||
    fail "read-params: $(cat "$WORK/read.log")"
grep -q "workshop library" "$WORK/read.log" && fail "a fresh library gave a notice: $(cat "$WORK/read.log")"
[ "$(stat -c %a "$ORVENTA_LIBRARY")" = 600 ] || fail "the library file is not private"
"$CLI" history --json >"$WORK/h1.json" || fail "history --json"
read_id=$(json 'd["events"][0]["id"]' <"$WORK/h1.json")
[ "$(json 'd["events"][0]["kind"], d["events"][0]["controller"]["serial"], d["events"][0]["registration"]' \
    <"$WORK/h1.json")" = "read 266 WX 4711K" ] || fail "the read is not recorded: $(cat "$WORK/h1.json")"
"$CLI" history export "$read_id" "$WORK/exported.secp" >/dev/null || fail "history export"
cmp -s "$WORK/a.secp" "$WORK/exported.secp" || fail "the exported image differs from the file read"

# Word 1 (gas enrichment) 120 = +20 %, one map cell +10 %, one band +5 %.
cp "$WORK/a.secp" "$WORK/b.secp"
printf '\x00\x78' | dd of="$WORK/b.secp" bs=1 seek=2 conv=notrunc status=none
printf '\x6e' | dd of="$WORK/b.secp" bs=1 seek=165 conv=notrunc status=none
printf '\x69' | dd of="$WORK/b.secp" bs=1 seek=248 conv=notrunc status=none
"$CLI" --port "$SIM_PORT" write-params "$WORK/b.secp" --yes >"$WORK/write.out" 2>"$WORK/write.log" ||
    fail "write-params: $(cat "$WORK/write.out" "$WORK/write.log")"

"$CLI" history --car "wx 4711k" >"$WORK/timeline.out" || fail "history --car"
expect_contains "car WX 4711K: Skoda Octavia 1.6, installed 2024-05-14 by Serwis Demo" "$WORK/timeline.out"
expect_contains "file-write" "$WORK/timeline.out"
grep -q "NOT CONFIRMED" "$WORK/timeline.out" && fail "a write read back as sent is shown unconfirmed"
write_id=$("$CLI" history --serial 266 --json | json '[e["id"] for e in d["events"] if e["kind"] == "file-write"][0]')
"$CLI" history show "$write_id" >"$WORK/show.out" || fail "history show"
expect_contains "confirmed yes" "$WORK/show.out"
# The counters (words 35..38) are written back as the file had them: listed as changed too.
expect_contains "word 1 GasEnrichment: before +15 %, after +20 %" "$WORK/show.out"
expect_contains "map cell row 1 column 4: before +15 %, after +10 %" "$WORK/show.out"
expect_contains "band 3: before 15 %, after 5 %" "$WORK/show.out"
"$CLI" history diff "$write_id" >"$WORK/diff.out"
[ $? -eq 1 ] || fail "history diff of a write that changed items did not exit 1"
expect_contains "word 1 GasEnrichment: before +15 %, after +20 %" "$WORK/diff.out"
"$CLI" --port "$SIM_PORT" history diff "$read_id" --controller >"$WORK/diffc.out" 2>/dev/null
expect_contains "word 1 GasEnrichment: #$read_id +15 %, controller +20 %" "$WORK/diffc.out"

# Restoring the first read puts its image back into the controller.
"$CLI" --port "$SIM_PORT" history restore "$read_id" </dev/null >"$WORK/noyes.out" 2>&1 &&
    fail "history restore without --yes and without a terminal went ahead"
"$CLI" --port "$SIM_PORT" history restore "$read_id" --yes >"$WORK/restore.out" 2>"$WORK/restore.log" ||
    fail "history restore: $(cat "$WORK/restore.out" "$WORK/restore.log")"
expect_contains "written and read back" "$WORK/restore.out"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/c.secp" >/dev/null 2>&1 || fail "read after the restore"
[ "$(without_counters "$WORK/a.secp")" = "$(without_counters "$WORK/c.secp")" ] ||
    fail "the controller does not hold the restored image: $("$CLI" diff "$WORK/a.secp" "$WORK/c.secp")"
"$CLI" history --limit 3 >"$WORK/latest.out" || fail "history --limit"
expect_contains "restore of event $read_id: .* item(s) changed, read back as sent" "$WORK/latest.out"
restore_id=$("$CLI" history --json | json '[e["id"] for e in d["events"] if e["kind"] == "restore"][0]')
"$CLI" history show "$restore_id" >"$WORK/show-restore.out" || fail "history show of the restore"
expect_contains "word 1 GasEnrichment: before +20 %, after +15 %" "$WORK/show-restore.out"

# An old folder of parameter files; a second import takes nothing twice.
mkdir "$WORK/parametry"
cp "$WORK/a.secp" "$WORK/parametry/auto1.secp2005-03-07"
cp "$WORK/b.secp" "$WORK/parametry/auto2.secp"
head -c 100 "$WORK/a.secp" >"$WORK/parametry/short.secp"
echo notes >"$WORK/parametry/readme.txt"
"$CLI" history import "$WORK/parametry" --json >"$WORK/import.json" || fail "history import"
[ "$(json 'd["imported"], d["already_known"], d["not_parameter_files"]' <"$WORK/import.json")" = \
    "2 0 ['short.secp']" ] || fail "import: $(cat "$WORK/import.json")"
"$CLI" history import "$WORK/parametry" >"$WORK/import2.out" || fail "second history import"
expect_contains "imported 0 parameter files" "$WORK/import2.out"
expect_contains "2 already in the library" "$WORK/import2.out"

# A damaged library is reported once; the controller is read all the same.
rm -f "$ORVENTA_LIBRARY-wal" "$ORVENTA_LIBRARY-shm"
head -c 20000 /dev/urandom >"$ORVENTA_LIBRARY"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/d.secp" >/dev/null 2>"$WORK/corrupt.log" ||
    fail "read-params with a damaged library: $(cat "$WORK/corrupt.log")"
[ "$(grep -c "workshop library" "$WORK/corrupt.log")" -eq 1 ] ||
    fail "the damaged library was not reported exactly once: $(cat "$WORK/corrupt.log")"
"$CLI" history >/dev/null 2>"$WORK/history-corrupt.log" && fail "history of a damaged library succeeded"
expect_contains "cannot be read" "$WORK/history-corrupt.log"
echo PASS
