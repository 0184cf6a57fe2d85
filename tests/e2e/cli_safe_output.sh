#!/usr/bin/env bash
# Hostile texts from a controller and from file names: no control character reaches the terminal
# through `history`, `car-data` and `report --controller`, and `history --json` stays valid JSON for
# a file name that is no UTF-8.
source "$(dirname "$0")/lib/cli_common.bash"
export ORVENTA_LIBRARY="$WORK/library/workshop.sqlite"

# A registration that retitles the terminal and clears the screen.
start_sim ctl --car-registration $'\e]0;pwn\a\e[2J'
# No byte below 0x20 but the tab and the line feed (the report lays out with tabs), and no DEL.
clean() {
    python3 - "$1" <<'PY' || fail "control characters in $1: $(od -c "$1" | head -5)"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(1 if any((b < 0x20 and b not in (0x09, 0x0A)) or b == 0x7F for b in data) else 0)
PY
}

"$CLI" --port "$SIM_PORT" read-params --out "$WORK/a.secp" >/dev/null 2>"$WORK/read.log" ||
    fail "read-params: $(cat "$WORK/read.log")"
"$CLI" --port "$SIM_PORT" car-data >"$WORK/car.out" 2>&1 || fail "car-data"
clean "$WORK/car.out"
expect_contains '\\x1b]0;pwn\\x07\\x1b\[2J' "$WORK/car.out"
"$CLI" --port "$SIM_PORT" report --controller >"$WORK/report.out" 2>&1 || fail "report --controller"
clean "$WORK/report.out"
"$CLI" history >"$WORK/history.out" 2>&1 || fail "history"
clean "$WORK/history.out"
"$CLI" history --search pwn >"$WORK/search.out" 2>&1 || fail "history --search"
clean "$WORK/search.out"
expect_contains "PWN" "$WORK/search.out"
id=$("$CLI" history --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["events"][0]["id"])')
"$CLI" history show "$id" >"$WORK/show.out" 2>&1 || fail "history show"
clean "$WORK/show.out"

# A parameter file whose name is no UTF-8 (an old Windows-1250 name), imported.
mkdir "$WORK/parametry"
cp "$WORK/a.secp" "$WORK/parametry/"$'\xb3\xf3d\xbc'".secp"
"$CLI" history import "$WORK/parametry" >"$WORK/import.out" 2>&1 || fail "history import"
"$CLI" history --json >"$WORK/history.json" 2>"$WORK/json.log" || fail "history --json"
python3 -c 'import json,sys; json.loads(open(sys.argv[1], "rb").read().decode("utf-8", "strict"))' \
    "$WORK/history.json" || fail "history --json is no valid UTF-8 JSON: $(head -c 300 "$WORK/history.json")"
expect_contains "no UTF-8" "$WORK/json.log"
"$CLI" history >"$WORK/history2.out" 2>&1 || fail "history after the import"
expect_contains '\\xb3\\xf3d\\xbc' "$WORK/history2.out"
echo PASS
