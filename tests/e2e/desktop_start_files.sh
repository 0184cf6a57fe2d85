#!/usr/bin/env bash
# The desktop program starts (offscreen) and reaches its main window when its start-up files are
# no regular files: rozdz.txt a folder, jezyk.txt a FIFO with no writer, the Polish language file
# in lang/ a FIFO. They count as missing; nothing blocks, and none of them is replaced.
source "$(dirname "$0")/lib/cli_common.bash"

DESKTOP="$(cd "$(dirname "$CLI")/.." && pwd)/orventa/orventa"
if [ ! -x "$DESKTOP" ]; then
    echo "SKIP: the desktop program is not built"
    exit 0
fi

mkdir -p "$WORK/start/lang" "$WORK/start/rozdz.txt" "$WORK/home"
mkfifo "$WORK/start/jezyk.txt" "$WORK/start/lang/polski.txt"
cd "$WORK/start" || fail "no start folder"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    QT_QPA_PLATFORM=offscreen timeout 120 "$DESKTOP" --autodetect no --quit-after 1500 \
    --screenshot "$WORK/shot.png" >"$WORK/desktop.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the program ended with $rc (124: it hung)"
[ -s "$WORK/shot.png" ] || fail "the main window was never shown"
[ -d "$WORK/start/rozdz.txt" ] || fail "rozdz.txt is no longer a folder"
[ -p "$WORK/start/jezyk.txt" ] || fail "jezyk.txt is no longer a FIFO"
[ -p "$WORK/start/lang/polski.txt" ] || fail "lang/polski.txt is no longer a FIFO"
echo PASS
