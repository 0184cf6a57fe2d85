#!/usr/bin/env bash
# orventa-cli read-params -> show -> write-params through orventa-sim: the file is exactly 258
# bytes, show lists it, a changed file written into the controller reads back with every word equal,
# and a short file or a missing --yes changes nothing.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl

# Bytes of a file with the running working-time counters (words 35..38, offsets 70..77) left out:
# they go on counting while the simulated engine runs.
without_counters() { { head -c 70 "$1"; tail -c +79 "$1"; } | od -An -tx1 -v; }

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/a.secp" >"$WORK/read.out" 2>"$WORK/read.log" ||
    fail "read-params: $(cat "$WORK/read.log")"
[ "$(wc -c <"$WORK/a.secp")" -eq 258 ] || fail "read-params wrote $(wc -c <"$WORK/a.secp") bytes"
ls "$WORK" | grep -q '^a\.secp.' && fail "read-params added something to the file name"

"$CLI" show "$WORK/a.secp" >"$WORK/show.out" 2>&1 || fail "show: $(cat "$WORK/show.out")"
expect_contains "SwitchRpm" "$WORK/show.out"
expect_contains "ConfigFlags" "$WORK/show.out"
expect_contains "RPM+load map" "$WORK/show.out"
[ "$(grep -cE '^ *[0-9]+  [A-Za-z]' "$WORK/show.out")" -eq 64 ] || fail "show does not list 64 words"
"$CLI" show "$WORK/a.secp" --json >"$WORK/show.json" 2>&1 || fail "show --json: $(cat "$WORK/show.json")"
if command -v python3 >/dev/null; then
    python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert len(d["parameters"])==64 and len(d["map_percent"])==12 and len(d["bands_percent"])==12' \
        "$WORK/show.json" || fail "show --json is not the expected JSON"
fi

# b.secp: word 1 (gas enrichment) 120 = +20 %, one map cell +10 %, one band +5 %.
cp "$WORK/a.secp" "$WORK/b.secp"
printf '\x00\x78' | dd of="$WORK/b.secp" bs=1 seek=2 conv=notrunc status=none
printf '\x6e' | dd of="$WORK/b.secp" bs=1 seek=165 conv=notrunc status=none
printf '\x69' | dd of="$WORK/b.secp" bs=1 seek=248 conv=notrunc status=none

"$CLI" diff "$WORK/a.secp" "$WORK/b.secp" >"$WORK/diff.out" 2>&1
[ $? -eq 1 ] || fail "diff of different files did not exit 1"
expect_contains "3 differences" "$WORK/diff.out"
expect_contains "word 1 GasEnrichment" "$WORK/diff.out"

# Without --yes and with no terminal: refused, nothing written.
"$CLI" --port "$SIM_PORT" write-params "$WORK/b.secp" </dev/null >"$WORK/noyes.out" 2>"$WORK/noyes.err"
[ $? -ne 0 ] || fail "write-params without --yes succeeded"
expect_contains "--yes" "$WORK/noyes.err"
expect_contains "word 1 GasEnrichment" "$WORK/noyes.out"

"$CLI" --port "$SIM_PORT" write-params "$WORK/b.secp" --yes >"$WORK/write.out" 2>"$WORK/write.log" ||
    fail "write-params: $(cat "$WORK/write.out" "$WORK/write.log")"
expect_contains "written and read back" "$WORK/write.out"

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/c.secp" >/dev/null 2>"$WORK/read2.log" ||
    fail "second read-params: $(cat "$WORK/read2.log")"
[ "$(without_counters "$WORK/b.secp")" = "$(without_counters "$WORK/c.secp")" ] ||
    fail "read back differs from what was written: $("$CLI" diff "$WORK/b.secp" "$WORK/c.secp")"

# A 100-byte file changes nothing and says why.
head -c 100 "$WORK/a.secp" >"$WORK/short.secp"
"$CLI" --port "$SIM_PORT" write-params "$WORK/short.secp" --yes >"$WORK/short.out" 2>"$WORK/short.err"
[ $? -eq 1 ] || fail "write-params of a 100-byte file did not exit 1"
expect_contains "100 bytes" "$WORK/short.err"
expect_contains "nothing was sent" "$WORK/short.err"
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/d.secp" >/dev/null 2>&1 || fail "third read-params"
[ "$(without_counters "$WORK/c.secp")" = "$(without_counters "$WORK/d.secp")" ] ||
    fail "the short file changed the controller"

"$CLI" show "$WORK/short.secp" >/dev/null 2>"$WORK/show-short.err"
[ $? -eq 1 ] || fail "show of a short file did not exit 1"
expect_contains "100 bytes" "$WORK/show-short.err"
echo PASS
