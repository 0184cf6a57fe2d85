#!/usr/bin/env bash
# `orventa FILE.secp` opens the parameter file for viewing at start, as a file manager does: the
# file is read without a controller and lands at the top of the recent files, whose list the next
# start finds in the user's configuration.
source "$(dirname "$0")/lib/cli_common.bash"

DESKTOP="$(cd "$(dirname "$CLI")/.." && pwd)/orventa/orventa"
if [ ! -x "$DESKTOP" ]; then
    echo "SKIP: the desktop program is not built"
    exit 0
fi

mkdir -p "$WORK/home" "$WORK/files"
"$CLI" --simulate read-params --out "$WORK/files/car.secp" >"$WORK/read.log" 2>&1 || fail "read-params failed"
[ -s "$WORK/files/car.secp" ] || fail "no parameter file was written"

cd "$WORK/home" || fail "no home folder"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    QT_QPA_PLATFORM=offscreen timeout 120 "$DESKTOP" --autodetect no --quit-after 2000 \
    "$WORK/files/car.secp" >"$WORK/desktop.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the program ended with $rc (124: it hung)"
conf="$WORK/home/.config/orventa/orventa.conf"
[ -f "$conf" ] || fail "nothing was remembered"
grep -q "recentFiles=.*$WORK/files/car.secp" "$conf" || fail "the file is not among the recent files: $(cat "$conf")"
grep -q "parameterFiles=$WORK/files" "$conf" || fail "its folder is not the last parameter folder: $(cat "$conf")"
echo PASS
